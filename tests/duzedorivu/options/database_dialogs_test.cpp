// ctest-label: duzedorivu;dzoptions
// The database dialogs: material lists, resources, database properties and
// the scoring scale, answered as a person would.
#include "controls/propgrid/grid_property.h"
#include "controls/propgrid/xml_property_grid.h"
#include "duzedorivu/database_properties.h"
#include "duzedorivu/forms/expandable_grid.h"
#include "duzedorivu/material_dlg.h"
#include "duzedorivu/rating_dlg.h"
#include "duzedorivu/resources_dlg.h"
#include "tests/duzedorivu/duzedorivu_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using namespace DuzedorivuTest;

namespace {

class Dialogs : public TreeFixture
{
protected:
    // The item is looked up through the database at each call and never kept, so calls made after
    // database.Load search the loaded document.
    XmlNode Capital() const { return database.SelectItem(kCapital); }
    QString Xml() const { return XmlGetXml(database.document); }

    // The rows of a material element: "ident|name|count".
    static QStringList Rows(const XmlNode& list)
    {
        QStringList rows;
        const XmlNodeList items = XmlSelectNodes(list, QStringLiteral("item"));
        for (int32_t i = 0; i < XmlGetLength(items); ++i) {
            const XmlNode item = XmlGetItem(items, i);
            // Each row reads, for example, kMap. A missing ident or count leaves an empty part, as
            // in "|Ruler|".
            rows << XmlGetAttribute(item, QStringLiteral("ident")) + u'|' + XmlGetText(item) + u'|'
                    + XmlGetAttribute(item, QStringLiteral("count"));
        }
        return rows;
    }
    static QStringList GridRows(CGridModel& grid, int firstCol, int lastCol)
    {
        QStringList rows;
        // Row 0 is the header, so reading starts at row 1. Rows whose cells are all empty are
        // skipped, and the others are prefixed with their row number, so gaps show, as in "3:" +
        // kMap.
        for (int r = 1; r < grid.GetRowCount(); ++r) {
            QStringList cells;
            for (int c = firstCol; c <= lastCol; ++c)
                cells << grid.GetItemText(r, c);
            if (!cells.join(QString()).isEmpty())
                rows << QString::number(r) + u':' + cells.join(u'|');
        }
        return rows;
    }
    // The next line input dialog answered with OK and the text.
    void QueueLineInput(const QString& text)
    {
        // The callback fills the dialog's line edit with id 151 before the dialog ends with OK.
        recorder.QueueDialog(IDOK, [text](CDialog& d) { d.Item<QLineEdit>(151)->setText(text); });
    }

    MessageBoxRecorder recorder;
};

// Kept as evidence of what a person sees, when asked for.
void Evidence(QWidget& dialog, const QString& name)
{
    const QString to = qEnvironmentVariable("DUZEDORIVU_SCREENSHOTS");
    // Without the environment variable no window is shown, so normal runs stay headless.
    if (to.isEmpty())
        return;
    dialog.show();
    // The wait gives the shown dialog time to paint before it is grabbed.
    QTest::qWait(300);
    dialog.grab().save(to + u'/' + name);
    dialog.hide();
}

// This is the expected row of the one material item that the fixture's capital question holds.
const QString kMap = QStringLiteral("QA00000000000000000000000000000009|Map of Europe|1");

} // namespace

TEST_F(Dialogs, MaterialListsAreSavedLoadedAndDeleted)
{
    recorder.QueueDialog(IDOK, [&](CDialog& d) {
        auto& dialog = static_cast<CMaterialDlg&>(d);
        CExpandableGrid& grid = *dialog.GetGrid();
        QComboBox& lists = *dialog.GetListCombo();
        // At first the combo holds only "<custom>", and the grid holds the question's own list.
        EXPECT_EQ(lists.count(), 1);
        EXPECT_EQ(lists.currentText(), QStringLiteral("<custom>"));
        EXPECT_EQ(GridRows(grid, 1, 3), QStringList{QStringLiteral("1:") + kMap});

        // A list named "+x" is stored with "add" and appended when loaded.
        grid.SetCellText(2, 1, QStringLiteral("K1"));
        grid.SetCellText(2, 2, QStringLiteral("Compass"));
        grid.SetCellText(2, 3, QStringLiteral("3"));
        // The answer for the name prompt is queued before OnSaveList, which opens that prompt.
        QueueLineInput(QStringLiteral("+x"));
        dialog.OnSaveList();
        // The first material under matcol is the list just saved, with both grid rows.
        const XmlNode plus = XmlSelectSingleNode(database.document, QStringLiteral("/questestinterop/matcol/material"));
        ASSERT_FALSE(plus.isNull());
        EXPECT_EQ(XmlGetAttribute(plus, QStringLiteral("desc")), QStringLiteral("+x"));
        EXPECT_EQ(XmlGetAttribute(plus, QStringLiteral("add")), QStringLiteral("1"));
        EXPECT_EQ(Rows(plus), (QStringList{kMap, QStringLiteral("K1|Compass|3")}));
        EXPECT_EQ(lists.count(), 2);
        // The list has "add", so loading it appends its two rows after the grid's two: rows 1 to 4
        // repeat the pair.
        dialog.LoadList(1);
        Evidence(dialog, QStringLiteral("28_material.png"));
        EXPECT_EQ(GridRows(grid, 1, 3), (QStringList{QStringLiteral("1:") + kMap, QStringLiteral("2:K1|Compass|3"),
                                                     QStringLiteral("3:") + kMap, QStringLiteral("4:K1|Compass|3")}));

        // A list named "<custom>" is a list like any other; without "add"
        // it replaces the grid's rows.
        grid.ClearCells(false);
        grid.SetCellText(1, 2, QStringLiteral("Ruler"));
        QueueLineInput(QStringLiteral("<custom>"));
        dialog.OnSaveList();
        // Cell 3 is changed after saving, so the following replacing load must remove "gone".
        grid.SetCellText(3, 2, QStringLiteral("gone"));
        dialog.LoadList(2);
        EXPECT_EQ(GridRows(grid, 1, 3), QStringList{QStringLiteral("1:|Ruler|")});

        // Delete removes the selected list; "<custom>" itself cannot go.
        lists.setCurrentIndex(1);
        // Deleting "+x" at index 1 leaves two entries and moves the selection to 0. The second
        // delete targets the placeholder "<custom>" and changes nothing.
        dialog.OnDeleteList();
        EXPECT_EQ(lists.count(), 2);
        EXPECT_EQ(lists.currentIndex(), 0);
        dialog.OnDeleteList();
        EXPECT_EQ(lists.count(), 2);
        // The saved "<custom>" list is the only material left under matcol.
        const XmlNodeList left = XmlSelectNodes(database.document, QStringLiteral("//matcol/material"));
        ASSERT_EQ(XmlGetLength(left), 1);
        EXPECT_EQ(XmlGetAttribute(XmlGetItem(left, 0), QStringLiteral("desc")), QStringLiteral("<custom>"));
        EXPECT_TRUE(database.modified);
    });
    CMaterialDlg dialog(database, Capital());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    // On OK the grid's final rows, only "|Ruler|", become the question's material list.
    EXPECT_EQ(Rows(XmlSelectSingleNode(Capital(), QStringLiteral("material"))), QStringList{QStringLiteral("|Ruler|")});
    // Every queued dialog, including the name prompts, was shown and answered.
    EXPECT_EQ(recorder.unanswered(), 0);
}

TEST_F(Dialogs, MaterialOkKeepsEveryRowAndAnEmptyGridLeavesAnEmptyList)
{
    // More rows than the grid's layout has: the grid grows, none is lost.
    const XmlNode material = XmlSelectSingleNode(Capital(), QStringLiteral("material"));
    QStringList many{kMap};
    // Items 2 to 30 are added, giving 30 rows with kMap first; `many` holds the rows expected back
    // in the same order.
    for (int i = 2; i <= 30; ++i) {
        const XmlNode item = XmlAppendNewElement(material, QStringLiteral("item"));
        XmlSetAttribute(item, QStringLiteral("ident"), QStringLiteral("M%1").arg(i));
        XmlSetAttribute(item, QStringLiteral("count"), QString::number(i));
        XmlSetText(item, QStringLiteral("Thing %1").arg(i));
        many << QStringLiteral("M%1|Thing %1|%1").arg(i);
    }
    // With OK and no edits, every row must be stored back unchanged and in order.
    recorder.QueueDialog(IDOK);
    {
        CMaterialDlg dialog(database, Capital());
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(Rows(XmlSelectSingleNode(Capital(), QStringLiteral("material"))), many);

    // A cleared grid must leave a single empty material element, neither removed nor doubled.
    recorder.QueueDialog(IDOK, [](CDialog& d) { static_cast<CMaterialDlg&>(d).GetGrid()->ClearCells(false); });
    CMaterialDlg dialog(database, Capital());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    const XmlNodeList lists = XmlSelectNodes(Capital(), QStringLiteral("material"));
    ASSERT_EQ(XmlGetLength(lists), 1);
    EXPECT_EQ(XmlGetXml(XmlGetItem(lists, 0)), QStringLiteral("<material/>"));
}

TEST_F(Dialogs, ResourcesInsideTheFolderBecomeRelative)
{
    const QString base = database.GetFolder();
    CResourcesDlg dialog(Capital(), base);
    struct Case
    {
        QString typed;
        QString stored;
    };
    // Paths inside the database folder become relative, with backslash separators. Paths outside
    // it, paths that climb out with "..", and paths that are already relative are kept as typed.
    const Case cases[] = {
        {base + QStringLiteral("img/a.png"), QStringLiteral("img\\a.png")},
        {base + QStringLiteral("b.png"), QStringLiteral("b.png")},
        {QStringLiteral("/elsewhere/c.png"), QStringLiteral("/elsewhere/c.png")},
        {base + QStringLiteral("../d.png"), base + QStringLiteral("../d.png")},
        {QStringLiteral("..\\res\\e.png"), QStringLiteral("..\\res\\e.png")},
        {QStringLiteral("img\\f.png"), QStringLiteral("img\\f.png")},
    };
    for (const Case& c : cases) {
        QString text = c.typed;
        // ValidateCellText accepts each case and rewrites the text in place.
        EXPECT_TRUE(dialog.ValidateCellText(1, 0, text));
        EXPECT_EQ(text, c.stored) << c.typed.toStdString();
    }
}

TEST_F(Dialogs, ResourcesAreStoredInRowOrder)
{
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        CExpandableGrid& grid = *static_cast<CResourcesDlg&>(d).GetGrid();
        // The capital question starts with no resources.
        EXPECT_EQ(GridRows(grid, 0, 0), QStringList());
        for (int row = 1; row <= 25; ++row)
            grid.SetCellText(row, 0, QStringLiteral("img\\%1.png").arg(row));
        Evidence(d, QStringLiteral("28_resources.png"));
    });
    {
        CResourcesDlg dialog(Capital(), database.GetFolder());
        // 25 files in a grid of 20 rows: it grows on pasting and on loading.
        dialog.GetGrid()->ExpandRows(6);
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    const XmlNodeList files = XmlSelectNodes(Capital(), QStringLiteral("resources/item"));
    // All 25 rows are stored as items, and the 25th is last, so row order is kept.
    ASSERT_EQ(XmlGetLength(files), 25);
    EXPECT_EQ(XmlGetText(XmlGetItem(files, 24)), QStringLiteral("img\\25.png"));

    // Loaded again, every file is there; an empty grid empties the list.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        CExpandableGrid& grid = *static_cast<CResourcesDlg&>(d).GetGrid();
        // Reopened, the grid shows all 25 files again before it is cleared.
        EXPECT_EQ(GridRows(grid, 0, 0).size(), 25);
        grid.ClearCells(false);
    });
    CResourcesDlg dialog(Capital(), database.GetFolder());
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(XmlGetXml(XmlSelectSingleNode(Capital(), QStringLiteral("resources"))), QStringLiteral("<resources/>"));
}

TEST_F(Dialogs, DatabasePropertiesGoToTheRootsMetadata)
{
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        CXmlPropertyGrid& grid = *static_cast<CDatabaseProperties&>(d).GetGrid();
        ASSERT_GT(grid.GetPropertyCount(), 0);
        // The property whose data is 100 is the author, which starts as the fixture's "Fixture".
        CGridProperty* author = grid.FindItemByData(100);
        ASSERT_NE(author, nullptr);
        EXPECT_EQ(author->GetValue().bstrVal, QStringLiteral("Fixture"));
        author->SetValue(CPropVariant::Text(QStringLiteral("Someone else")));
        // The change is reported to the grid so that OK stores it in the root's metadata.
        grid.OnPropertyChanged(author);
        Evidence(d, QStringLiteral("28_properties.png"));
    });
    CDatabaseProperties dialog(database, &config);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(database.document, QStringLiteral("/questestinterop/metadata/author"))),
              QStringLiteral("Someone else"));
    // The questions' own metadata is not touched.
    EXPECT_EQ(XmlGetText(XmlSelectSingleNode(Capital(), QStringLiteral("metadata/author"))), QStringLiteral("Fixture"));

    // Without a configuration the grid stays empty.
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        EXPECT_EQ(static_cast<CDatabaseProperties&>(d).GetGrid()->GetPropertyCount(), 0);
    });
    // Without a configuration the grid has no properties, yet OK still ends the dialog with IDOK.
    CDatabaseProperties bare(database, nullptr);
    EXPECT_EQ(bare.DoModal(), IDOK);
}

TEST_F(Dialogs, ScoringStandardScaleStoredOnlyOnOk)
{
    const QString before = Xml();
    // The standard scale is filled in, but Cancel must leave the XML unchanged.
    recorder.QueueDialog(IDCANCEL, [](CDialog& d) { static_cast<CRatingDlg&>(d).OnStandard(); });
    {
        CRatingDlg dialog(database);
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    }
    EXPECT_EQ(Xml(), before);

    recorder.QueueDialog(IDOK, [](CDialog& d) {
        auto& dialog = static_cast<CRatingDlg&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Scoring"));
        CExpandableGrid& grid = *dialog.GetGrid();
        // There are 31 rows: the header and 30 for outcomes.
        EXPECT_EQ(grid.GetRowCount(), 31);
        EXPECT_EQ(grid.GetItemText(0, 1), QStringLiteral("Condition"));
        EXPECT_EQ(grid.GetItemText(0, 2), QStringLiteral("Result"));
        dialog.OnStandard();
        // The standard scale puts NA in row 1, thresholds from 92 down to 30 in rows 2 to 6, and
        // OTHER in row 7.
        EXPECT_EQ(grid.GetItemText(2, 1), QStringLiteral("SCORE% >= 92"));
        EXPECT_EQ(grid.GetItemText(7, 2), QStringLiteral("6 (0-29%)"));
        // After the scale is filled, focus is expected on row 1.
        EXPECT_EQ(grid.GetFocusCell().row, 1);
    });
    CRatingDlg dialog(database);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    QStringList stored;
    const XmlNodeList outcomes = XmlSelectNodes(database.document, QStringLiteral("/questestinterop/outcomes/outcome"));
    for (int32_t i = 0; i < XmlGetLength(outcomes); ++i)
        stored << XmlGetAttribute(XmlGetItem(outcomes, i), QStringLiteral("condition")) + u'='
                      + XmlGetAttribute(XmlGetItem(outcomes, i), QStringLiteral("rating"));
    // The seven rows are stored in row order as condition=rating pairs.
    EXPECT_EQ(stored, (QStringList{QStringLiteral("NA=0 (NA)"), QStringLiteral("SCORE% >= 92=1 (92-100%)"),
                                   QStringLiteral("SCORE% >= 81=2 (81-91%)"), QStringLiteral("SCORE% >= 67=3 (67-80%)"),
                                   QStringLiteral("SCORE% >= 50=4 (50-66%)"), QStringLiteral("SCORE% >= 30=5 (30-49%)"),
                                   QStringLiteral("OTHER=6 (0-29%)")}));
}

TEST_F(Dialogs, ScoringKeepsLongScalesAndAnEmptyOutcomesElement)
{
    // 35 outcomes, more than the grid's 30 rows, one without a rating.
    const XmlNode outcomes = XmlAppendNewElement(database.GetRoot(), QStringLiteral("outcomes"));
    // The conditions run from "SCORE >= 99" down to "SCORE >= 65". Entry 20 has an empty rating,
    // to show that a row without a rating is still kept.
    for (int i = 1; i <= 35; ++i) {
        const XmlNode outcome = XmlAppendNewElement(outcomes, QStringLiteral("outcome"));
        XmlSetAttribute(outcome, QStringLiteral("condition"), QStringLiteral("SCORE >= %1").arg(100 - i));
        XmlSetAttribute(outcome, QStringLiteral("rating"), i == 20 ? QString() : QStringLiteral("grade %1").arg(i));
    }
    const QString before = Xml();
    // OK without edits must leave the XML identical, so all 35 outcomes are loaded past the grid's
    // 30 rows and stored back.
    recorder.QueueDialog(IDOK);
    {
        CRatingDlg dialog(database);
        ASSERT_EQ(dialog.DoModal(), IDOK);
    }
    EXPECT_EQ(Xml(), before);

    // A row with a rating but no condition is dropped; an empty grid keeps
    // an empty "outcomes".
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        CExpandableGrid& grid = *static_cast<CRatingDlg&>(d).GetGrid();
        grid.ClearCells(false);
        // Only a rating, in row 3, is typed; with no condition the row is dropped, leaving
        // "<outcomes/>".
        grid.SetCellText(3, 2, QStringLiteral("orphan rating"));
    });
    CRatingDlg dialog(database);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(XmlGetXml(XmlSelectSingleNode(database.document, QStringLiteral("//outcomes"))), QStringLiteral("<outcomes/>"));
}

// A rating changed in the dialog changes its own line of the file.
TEST_F(Dialogs, ScoringChangesOnlyTheLinesOfWhatChanged)
{
    const QString file = folder.filePath(QStringLiteral("target.qadb"));
    QFile source(TestSupport::dataPath(QStringLiteral("duzedorivu/import/target.qadb")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The target database is copied into the fixture's folder and loaded, so saving it does not
    // touch the test data.
    const QByteArray original = source.readAll();
    ASSERT_TRUE(TestSupport::writeFile(file, original));
    ASSERT_TRUE(database.Load(file));
    recorder.QueueDialog(IDOK, [](CDialog& d) {
        CExpandableGrid& grid = *static_cast<CRatingDlg&>(d).GetGrid();
        // Row 2, column 2 holds the rating of the OTHER outcome, which is "failed".
        ASSERT_EQ(grid.GetItemText(2, 2), QStringLiteral("failed"));
        grid.SetCellText(2, 2, QStringLiteral("not yet"));
    });
    CRatingDlg dialog(database);
    ASSERT_EQ(dialog.DoModal(), IDOK);
    ASSERT_TRUE(database.Save(file));
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The saved file must equal the original with only that one outcome line replaced, so every
    // other line keeps its formatting.
    EXPECT_EQ(saved.readAll().toStdString(),
              QByteArray(original)
                  .replace("<outcome condition=\"OTHER\" rating=\"failed\"/>", "<outcome condition=\"OTHER\" rating=\"not yet\"/>")
                  .toStdString());
}

// What the list dialogs store changes only the lines of what changed.
TEST_F(Dialogs, ListDialogsChangeOnlyTheLinesOfWhatChanged)
{
    QFile fixture(path);
    ASSERT_TRUE(fixture.open(QIODevice::ReadOnly));
    const QByteArray original = fixture.readAll();
    // This is the fixture file's material line exactly, with its indentation and newline, used to
    // find the line each case expects to change.
    const QByteArray material =
        "      <material><item ident=\"QA00000000000000000000000000000009\" count=\"1\">Map of Europe</item></material>\n";
    const struct
    {
        const char* what;
        std::function<void()> run;
        QByteArray expected;
    } cases[] = {
        {"a count in the material list",
         [&] {
             recorder.QueueDialog(IDOK, [](CDialog& d) { static_cast<CMaterialDlg&>(d).GetGrid()->SetCellText(1, 3, QStringLiteral("2")); });
             CMaterialDlg dialog(database, Capital());
             ASSERT_EQ(dialog.DoModal(), IDOK);
         },
         QByteArray(original).replace(material, QByteArray(material).replace("count=\"1\"", "count=\"2\""))},
        {"a first resource",
         [&] {
             recorder.QueueDialog(IDOK, [](CDialog& d) { static_cast<CResourcesDlg&>(d).GetGrid()->SetCellText(1, 0, QStringLiteral("img\\a.png")); });
             CResourcesDlg dialog(Capital(), database.GetFolder());
             ASSERT_EQ(dialog.DoModal(), IDOK);
         },
         QByteArray(original).replace(material, material + "      <resources><item>img\\a.png</item></resources>\n")},
    };
    const QString saved = folder.filePath(QStringLiteral("saved.qadb"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The database is reloaded for each case, so one case's edit does not carry into the next.
        ASSERT_TRUE(database.Load(path));
        c.run();
        ASSERT_TRUE(database.Save(saved));
        QFile file(saved);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll().toStdString(), c.expected.toStdString());
    }
}

TEST_F(Dialogs, TheMetadataPaneButtonsOpenTheListDialogs)
{
    Select(kCapital);
    // Each round uses one of the two metadata rows, first material and then resources.
    for (uint32_t id : {CTreeViewEditQA::kMaterialProperty, CTreeViewEditQA::kResourcesProperty}) {
        CGridProperty row(QStringLiteral("list"), CPropVariant::Text(QString()), QString(), id);
        // Loading only shows the count.
        const qsizetype shown = recorder.dialogs().size();
        // Loading (false) only writes the count into the row, as in "1 required", and opens no
        // dialog.
        tree.ExchangeProperty(&row, false);
        EXPECT_EQ(row.GetValue().bstrVal, id == CTreeViewEditQA::kMaterialProperty ? QStringLiteral("1 required")
                                                                                : QStringLiteral("0 required"));
        EXPECT_EQ(recorder.dialogs().size(), shown);
        // The button: Cancel changes nothing, OK stores and marks modified.
        recorder.QueueDialog(IDCANCEL);
        // The row is marked changed before each store call, which then opens the list dialog.
        row.SetChanged(true);
        tree.ExchangeProperty(&row, true);
        EXPECT_FALSE(database.modified);
        recorder.QueueDialog(IDOK, [](CDialog& d) {
            // The same callback serves both dialogs and adds one row in the dialog that is open.
            if (auto* material = dynamic_cast<CMaterialDlg*>(&d))
                material->GetGrid()->SetCellText(2, 2, QStringLiteral("Compass"));
            else if (auto* resources = dynamic_cast<CResourcesDlg*>(&d))
                resources->GetGrid()->SetCellText(1, 0, QStringLiteral("img\\a.png"));
        });
        row.SetChanged(true);
        tree.ExchangeProperty(&row, true);
        EXPECT_TRUE(database.modified);
        EXPECT_TRUE(document.IsModified());
        EXPECT_EQ(row.GetValue().bstrVal, id == CTreeViewEditQA::kMaterialProperty ? QStringLiteral("2 required")
                                                                                : QStringLiteral("1 required"));
        // The flag is reset so that the next round's Cancel check starts clean.
        database.modified = false;
    }
    // Four dialogs were shown, Cancel and OK for each row: material at indices 0 and 1, and
    // resources at 2 and 3.
    ASSERT_EQ(recorder.dialogs().size(), 4);
    EXPECT_EQ(recorder.dialogs()[0].id, CMaterialDlg::kDialog);
    EXPECT_EQ(recorder.dialogs()[2].id, CResourcesDlg::kDialog);
}
