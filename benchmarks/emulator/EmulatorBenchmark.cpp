// How fast the virtual printer takes a stream: 16 MiB of raw text in 64 KiB reads, without
// keeping pages (as the library's throughput benchmark runs it), with pages laid out, and
// with a page of 48 lines rendered to an image.
#include "PageRenderer.h"
#include "VirtualPrinter.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

using namespace vprinter;

namespace {

// Each iteration feeds 16 MiB in 64 KiB pieces, which is 256 calls to receive.
constexpr qsizetype streamBytes = 16 * 1024 * 1024;
constexpr qsizetype readBytes = 64 * 1024;

// The line is 49 bytes and 16 MiB is not a multiple of 49, so the loop overshoots by part of a
// line. The truncate then cuts the last line short, leaving exactly streamBytes.
QByteArray rawText()
{
    QByteArray line = "The quick brown fox jumps over the lazy dog 0123\n";
    QByteArray text;
    text.reserve(streamBytes);
    while (text.size() < streamBytes)
        text += line;
    text.truncate(streamBytes);
    return text;
}

// The last piece is shortened by std::min to what is left of the stream. One replies buffer is
// passed to every call and is never read.
void feed(VirtualPrinter &printer, const QByteArray &stream)
{
    QByteArray replies;
    for (qsizetype at = 0; at < stream.size(); at += readBytes)
        printer.receive(stream.constData() + at, std::min(readBytes, stream.size() - at), replies);
}

// One printer is kept for all iterations, so whatever state it holds carries over from one pass to
// the next.
void BM_RawTextNoPages(benchmark::State &state)
{
    const QByteArray stream = rawText();
    VirtualPrinter printer;
    for (auto _ : state)
        feed(printer, stream);
    state.SetBytesProcessed(state.iterations() * stream.size());
}
BENCHMARK(BM_RawTextNoPages)->Unit(benchmark::kMillisecond);

void BM_RawTextLaidOut(benchmark::State &state)
{
    const QByteArray stream = rawText();
    VirtualPrinter printer;
    size_t pages = 0;
    // The sink only counts pages. The count grows over every iteration, so the "pages" counter is
    // a total for the run, not a per-pass figure.
    printer.setPageSink([&pages](Page &&) { ++pages; });
    for (auto _ : state)
        feed(printer, stream);
    state.SetBytesProcessed(state.iterations() * stream.size());
    state.counters["pages"] = double(pages);
}
BENCHMARK(BM_RawTextLaidOut)->Unit(benchmark::kMillisecond);

void BM_RenderReceipt(benchmark::State &state)
{
    VirtualPrinter printer;
    Page receipt;
    // The receipt is built once, before the timed loop: 48 item lines followed by a three-byte
    // sequence are received, and the sink keeps the last page it is handed. Only
    // PageRenderer::render is timed.
    printer.setPageSink([&receipt](Page &&page) { receipt = std::move(page); });
    QByteArray text;
    for (int i = 0; i < 48; ++i)
        text += "Item " + QByteArray::number(i) + "  quantity 1  price 10.00\n";
    printer.receive(text + QByteArray("\x1D\x56\x01", 3));
    for (auto _ : state)
        benchmark::DoNotOptimize(PageRenderer::render(receipt));
}
BENCHMARK(BM_RenderReceipt)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the renderer run without a display. A platform already set in
    // the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
