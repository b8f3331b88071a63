#pragma once
// A program started with standard input, output or error closed would hand those descriptor
// numbers to the first files it opens, and its messages would land in its data. Every program
// calls this first thing in main, before any file is opened.
void EnsureStandardStreams();
