// The entry of the benchmarks that drive a window off screen.

#include <benchmark/benchmark.h>

#include <QApplication>

// The window needs its application before the first benchmark runs. Qt's
// warnings are dropped: a bare load prints one per rgb() colour, and the
// terminal would be part of what is measured.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
