// The print sink and the output kinds shared by the logs.
#include "tharnex/logs.h"

#include <fmt/format.h>

#include <mutex>

#include "tharnex/tharnex.h"

namespace tharnex {
namespace {

std::mutex g_sinkMutex;
PrintSink g_sink;

}  // namespace

void set_print_sink(PrintSink sink) {
    std::lock_guard lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void CheckOutputKind(uint8_t output, bool printerAllowed) {
    if (output == kOutputText || output == kOutputHtml) return;
    if (output == kOutputPrinter && printerAllowed) return;
    throw Error(fmt::format("Unknown log output kind {} (0 text, {}2 HTML)", output, printerAllowed ? "1 printer, " : ""));
}

std::string RenderFor(const Document& doc, uint8_t output) {
    if (output == kOutputHtml) return RenderHtml(doc);
    if (output == kOutputText) return RenderText(doc);
    throw Error(fmt::format("Unknown log output kind {}", output));
}

void Print(const Document& doc, const std::string& sheet_name) {
    PrintSink sink;
    {
        std::lock_guard lock(g_sinkMutex);
        sink = g_sink;
    }
    if (!sink) throw Error("Cannot print: no printer is available to the library (the program registered no print sink)");
    // A printed sheet keeps its headings, tables and aligned columns: it is the HTML log.
    sink(sheet_name, RenderHtml(doc));
}

}  // namespace tharnex
