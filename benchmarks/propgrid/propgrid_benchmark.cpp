/*
 * Times building a property grid from an XML description made of groups of ten rows, one row of
 * each item type the description uses. It then fills values through a change notifier and paints
 * the viewport into an image. Each iteration builds a new grid from the same text, so the whole
 * path from description to pixels is measured.
 */
#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/property_change_notifier.h"
#include "controls/propgrid/xml_property_grid.h"

#include <QApplication>
#include <QImage>

#include <benchmark/benchmark.h>

namespace {

QString LargeDescription(int groups)
{
    static const char* const kRows[] = {
        R"(<item type="2" name="Text %1" data="%1"><value>text</value></item>)",
        R"(<item type="6" name="Check %1" data="%1"><value>true</value></item>)",
        R"(<item type="0" name="Number %1" data="%1"><spin min="0" max="100"/><value>5</value></item>)",
        R"(<item type="5" name="List %1" data="%1"><enum>one</enum><enum>two</enum><value>1</value></item>)",
        R"(<item type="7" name="Double %1" data="%1" min="0" max="10"><value>2.5</value></item>)",
        R"(<item type="3" name="Colour %1" data="%1"><value>255</value></item>)",
        R"(<item type="1" name="Boolean %1" data="%1"><value>false</value></item>)",
        R"(<item type="8" name="Font %1" data="%1"/>)",
        R"(<item type="12" name="File %1" data="%1" filter="All|*.*||"/>)",
        R"(<item type="11" name="Masked %1" data="%1" mask="DDD" template="___"/>)",
    };
    QString text = QStringLiteral("<root><p>");
    // id runs on across groups, so group g's rows carry data 10g + 1 to 10g + 10.
    int id = 1;
    for (int group = 0; group < groups; ++group) {
        text += QStringLiteral("<item type=\"-1\" name=\"Group %1\">").arg(group);
        for (const char* row : kRows)
            text += QString::fromLatin1(row).arg(id++);
        text += QStringLiteral("</item>");
    }
    return text + QStringLiteral("</p></root>");
}

class Owner : public IPropertyChangeNotifier
{
public:
    QString text = QStringLiteral("from the owner");
    void DoPropertyExchange(CGridProperty* property) override
    {
        // data % 10 == 1 selects each group's first row, the text item. For example, data 11 is
        // the first row of group 1, so one row in ten is exchanged with the owner's string.
        if (property->GetData() % 10 == 1)
            DDX_PropertyString(property, property->GetData(), text);
    }
};

void BM_BuildItemsFillAndPaint(benchmark::State& state)
{
    const QString description = LargeDescription(int(state.range(0)));
    for (auto _ : state) {
        CXmlPropertyGrid grid;
        grid.resize(400, 600);
        grid.LoadDescriptionText(description);
        // "/root/p" matches the description's root and p elements.
        grid.BuildFromPath(QStringLiteral("/root/p"));
        Owner owner;
        grid.SetChangeNotifier(&owner);
        grid.UpdateAllValues();
        // The image takes the viewport's size after the resize above.
        QImage screen(grid.viewport()->size(), QImage::Format_ARGB32);
        grid.viewport()->render(&screen);
        benchmark::DoNotOptimize(screen.bits());
    }
}
// Ten rows a group: 1,000 and 10,000 items, to see that the cost grows in step.
BENCHMARK(BM_BuildItemsFillAndPaint)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is the default, but a platform already set in the environment is kept.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
