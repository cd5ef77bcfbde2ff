#pragma once

// The source editor's page of Customize (3688): the font of the HTML source
// view (451 face, 151 size from 5 to 50 points) and its switches (301 format
// the HTML it receives, 302 colour the syntax). The source view fills it and
// applies it (CViewSource::LoadOptions, ApplyOptions).

#include "platform/classlib/dialog.h"

#include <QString>

#include <memory>

namespace Ui { class CustomizeEditor; }

class CCustomizeEditor : public CDialog
{
    Q_OBJECT
public:
    static constexpr int kMaxFaceLength = 32;
    static constexpr int kMinFontHeight = 5;
    static constexpr int kMaxFontHeight = 50;

    explicit CCustomizeEditor(QWidget* parent = nullptr);
    ~CCustomizeEditor() override;

    QString m_fontFace;
    int m_fontHeight = 10;
    bool m_autoFormat = true;
    bool m_syntaxColoring = true;

protected:
    bool OnInitDialog() override;
    bool DoDataExchange(bool saveAndValidate) override;

private:
    std::unique_ptr<Ui::CustomizeEditor> m_ui;
};
