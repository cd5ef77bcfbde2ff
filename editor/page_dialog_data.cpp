#include "editor/page_dialog_data.h"

#include "editor/design/page_paths.h"
#include "framework/core/line_parser.h"
#include "platform/classlib/dialog.h"

#include <QComboBox>
#include <QLineEdit>

void FillComboFromList(CDialog& dialog, uint32_t controlId, const QString& text)
{
    if (auto* combo = dialog.Item<QComboBox>(controlId))
        combo->addItems(CLineParser(text, QLatin1Char(';')));
}

void FillComboFromResource(CDialog& dialog, uint32_t controlId, uint32_t stringId)
{
    if (auto* combo = dialog.Item<QComboBox>(controlId))
        combo->addItems(CLineParser::FromResource(stringId, QLatin1Char(';')));
}

void DDX_CssUrl(CDialog& dialog, bool saveAndValidate, uint32_t controlId, QString& value)
{
    auto* edit = dialog.Item<QLineEdit>(controlId);
    if (!edit)
        return;
    if (saveAndValidate)
        value = CssUrlFromPath(edit->text());
    else
        edit->setText(PathFromCssUrl(value));
}
