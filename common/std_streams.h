#pragma once
// A program started with standard input, output or error closed would hand those descriptor
// numbers to the first files it opens, and its messages would land in its data. Every program
// calls this first thing in main, before any file is opened.
//
// It also ignores SIGXFSZ: a file-size limit then makes a write fail with EFBIG, which the
// writers report and roll back like a full disk, instead of killing the program mid-write.
void EnsureStandardStreams();
