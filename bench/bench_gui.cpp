// How long the window takes from a button press to the error box, for a
// pasted megabyte that is no number. Runs on Qt's windowless platform unless
// QT_QPA_PLATFORM says otherwise.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>

#include <chrono>

#include "app/dialogs/uAboutcalk.h"
#include "app/dialogs/uHelp.h"
#include "app/uTavrelo.h"

namespace {

void BM_MegabyteToErrorBox(benchmark::State &state)
{
    TfrmGlav window;
    window.show();
    window.findChild<QLineEdit *>("edtSumma")->setText(QString(1 << 20, QChar('9')) + "x");
    window.findChild<QLineEdit *>("edtStavka")->setText("20");
    auto *extract = window.findChild<QPushButton *>("btnVydelit");

    for (auto _ : state) {
        std::chrono::steady_clock::time_point shown;
        QTimer probe;
        probe.setSingleShot(true);
        QObject::connect(&probe, &QTimer::timeout, [&shown] {
            // The box's own event loop runs: it is on screen.
            shown = std::chrono::steady_clock::now();
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()))
                box->done(QMessageBox::Ok);
        });
        probe.start(0);
        const auto pressed = std::chrono::steady_clock::now();
        QTest::mouseClick(extract, Qt::LeftButton);
        state.SetIterationTime(std::chrono::duration<double>(shown - pressed).count());
    }
}
BENCHMARK(BM_MegabyteToErrorBox)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
