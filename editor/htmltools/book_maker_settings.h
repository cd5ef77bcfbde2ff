#pragma once

// The choices of the printable version, kept for the program run so that the
// next run of the command offers them again.

#include <QString>

#include <cstdint>

struct CBookMakerSettings
{
    QString m_outputFolder; // set before every run to the course's page folder
    QString m_fileName = QStringLiteral("PrintVersion");
    bool m_bTableOfContents = false;
    bool m_bRemoveScripts = true;
    bool m_bRemoveButtons = true;
    bool m_bRemoveImageMaps = true;
    bool m_bRemoveDivs = true;
    QString m_divClasses = QStringLiteral("divHide;divShow;qaNavDesign;NoPrint");
    bool m_bRemoveIframes = true;
    QString m_iframeClasses = QStringLiteral("hidden-print");
    bool m_bReplaceFlash = true;
    bool m_bLimitWidth = true;
    int32_t m_maxWidth = 600;
    bool m_bAddToStructure = true;
    int32_t m_structureOption = 1; // 0: a new organization, 1: appended to the default one

    // The output file: the folder and the name, ".html" added to a name
    // without an extension.
    QString OutputPath() const;
};

// The program run's record, made on first use.
CBookMakerSettings& BookMakerSettings();
