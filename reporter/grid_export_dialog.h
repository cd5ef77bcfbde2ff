#pragma once

// The Export dialog (131): clipboard or file, list separator or tab, and the
// file name; and the table's separated text with its two destinations.

#include "platform/classlib/dialog.h"

class CGridModel;

class CGridExportDialog : public CDialog
{
    Q_OBJECT
public:
    static constexpr uint32_t kDialog = 131;
    static constexpr uint32_t kLabel = 101;
    static constexpr uint32_t kFileName = 151;
    static constexpr uint32_t kClipboard = 351;
    static constexpr uint32_t kFile = 352;
    static constexpr uint32_t kList = 353;
    static constexpr uint32_t kTab = 354;
    static constexpr uint32_t IDS_TEXT_FILTER = 1056;

    explicit CGridExportDialog(QWidget* parent = nullptr);

    int m_destination = 0; // 0 clipboard, 1 file
    int m_separator = 1;   // 0 list separator, 1 tab
    QString m_fileName;    // as typed or chosen
    // The folder the file dialog shows, where a name without a folder is
    // written: the user's documents at first, then the folder of the file
    // last chosen in the file dialog.
    QString m_folder;

    // The file the export writes: a name without a folder lies in m_folder
    // (never in the program's working folder), and a name without an
    // extension gets ".txt".
    QString FilePath() const;

    // A tab for Tab, nothing (the user's list separator) for List.
    QString Separator() const { return m_separator == 1 ? QStringLiteral("\t") : QString(); }

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    void UpdateControls();
};

// Every row and column of the grid as separated text; an empty separator
// stands for the user's list separator (at most 4 characters).
QString GridExportText(const CGridModel& grid, const QString& separator);
// Puts the text on the clipboard (destination 0) or writes it to the file
// as UTF-16LE without byte-order mark, replacing it (destination 1); a file
// that cannot be written is reported with the file error. False then.
bool DeliverExportText(const QString& text, const CGridExportDialog& dialog);
// The file part alone.
bool WriteUtf16File(const QString& path, const QString& text);
