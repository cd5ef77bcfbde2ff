#pragma once

// The commands of the Options menu that work on the whole database: the
// word list (176) and the translation from it (177), the logic applied to
// another database (180) and the scoring scale (181). The main frame runs
// them and then tells the views.

#include <QString>

class CDatabaseQA;
class QWidget;

// Writes "<database file>.txt" beside the database; a database without a
// file gets message 390 and nothing is written. False when nothing was
// written (the failure was shown).
bool RunCreateWordList(const CDatabaseQA& database, QWidget* parent = nullptr);

// Asks for the word list (filter string 1056) and translates the database
// with it. False when the person cancelled; true once the translation ran,
// whether or not it succeeded (the views reload either way).
bool RunTranslateDatabase(CDatabaseQA& database, QWidget* parent = nullptr);

enum class ApplyLogicResult {
    Cancelled,  // no file chosen
    NotLoaded,  // the file could not be read (message 4000)
    Dropped,    // the report was shown and the person chose Cancel
    Saved,
    SaveFailed, // the save's failure was shown; the file is as it was
};
// Asks for another database (filter string 328), copies this database's
// logic into it, shows the report (dialog 3520) when there is one and saves
// the other database when the report is empty or the person says so. This
// database is not changed.
ApplyLogicResult RunApplyLogic(const CDatabaseQA& database, QWidget* parent = nullptr);

// The scoring scale dialog (3522); true after OK (the outcomes were stored).
bool RunScoringDialog(CDatabaseQA& database, QWidget* parent = nullptr);
