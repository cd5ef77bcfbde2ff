// ctest-label: chartengine
#include "platform/emf/emf_paint_device.h"
#include "tests/gridwright/model/chart_test_support.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ChartTest;

namespace {

int RunTool(const QString& program, const QStringList& args, QByteArray* out = nullptr, QByteArray* err = nullptr)
{
    QProcess process;
    process.start(program, args);
    process.waitForFinished(60000);
    if (out)
        *out = process.readAllStandardOutput();
    if (err)
        *err = process.readAllStandardError();
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

} // namespace

TEST(ChartMetafile, TheFixtureChartOnTheMetafileDeviceIsReadByOtherReaders)
{
    const QString printemf = QStandardPaths::findExecutable(u"printemf"_s);
    ASSERT_FALSE(printemf.isEmpty()) << "install printemf";
    CGridModel table(150, 3);
    for (int r = 0; r < 150; ++r) {
        SetNumber(table, r, 0, r + 1);
        SetNumber(table, r, 1, (r % 17) * 3.0);
        SetNumber(table, r, 2, (r % 5) + 1.0);
    }
    for (bool antialiased : {false, true}) {
        SCOPED_TRACE(antialiased ? "anti-aliased" : "aliased");
        CChartView chart;
        MakeFixture(chart);
        chart.m_labels[1]->m_dRelY = 0.3; // apart from the first, for the eye
        chart.SetTable(&table);
        chart.m_nRenderMode = antialiased ? CChartBase::GdiPlus : CChartBase::Gdi;
        // 600 x 400 pixels at 96 per inch, in 0.01 mm.
        Emf::EmfPaintDevice device({0, 0, 15875, 10583}, Emf::EmfReference(), u"chart"_s);
        device.SetLogPixels(96, 96);
        CChartTarget target;
        target.printing = true; // the picture renderings map colours as printers do
        {
            QPainter painter(&device);
            chart.OnDraw(painter, target, QRect(0, 0, 600, 400));
        }
        const QByteArray bytes = device.Finish();
        ASSERT_GT(bytes.size(), 1000);
        const QString folder = QStringLiteral(TESSALY_BINARY_DIR "/tests/artefacts");
        QDir().mkpath(folder);
        {
            QFile kept(folder + u"/64-fixture-%1.emf"_s.arg(antialiased ? u"aa"_s : u"gdi"_s));
            if (kept.open(QIODevice::WriteOnly))
                kept.write(bytes);
        }

        QTemporaryDir dir;
        const QString emf = dir.filePath(u"chart.emf"_s);
        {
            QFile f(emf);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        QByteArray listing, errors;
        EXPECT_EQ(RunTool(printemf, {emf}, &listing, &errors), 0);
        EXPECT_FALSE(errors.contains("error")) << errors.constData();
        EXPECT_TRUE(listing.contains("*EOF*"));
        // Lines and polygons of the axes, grid and curves reached the file,
        // and the fill of the bars and areas as a monochrome pattern brush
        // (record 93, which the lister names only by its number).
        EXPECT_TRUE(listing.contains("POLYLINE") || listing.contains("LINETO")) << listing.left(2000).constData();
        EXPECT_TRUE(listing.contains("POLYGON"));
        EXPECT_TRUE(listing.contains("CREATEMONOBRUSH") || errors.contains("record type 93")) << errors.constData();

        // Converted and rendered by other tools too, as a picture to look at.
        const QString emf2svg = QStandardPaths::findExecutable(u"emf2svg-conv"_s);
        const QString rsvg = QStandardPaths::findExecutable(u"rsvg-convert"_s);
        if (emf2svg.isEmpty() || rsvg.isEmpty())
            continue;
        const QString svg = dir.filePath(u"chart.svg"_s);
        ASSERT_EQ(RunTool(emf2svg, {u"-i"_s, emf, u"-o"_s, svg}), 0);
        const QString png = folder + u"/64-fixture-emf-%1.png"_s.arg(antialiased ? u"aa"_s : u"gdi"_s);
        EXPECT_EQ(RunTool(rsvg, {u"--background-color=white"_s, svg, u"-o"_s, png}), 0);
    }
}
