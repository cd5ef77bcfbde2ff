#pragma once

// The choices of one run of the file cleaner.

#include <QString>

#include <optional>

struct CCleanerSettings
{
    bool m_bChangeStyleSheets = false;
    QString m_styleSheets; // ";"-separated
    bool m_bChangeScriptFile = false;
    QString m_scriptFile;
    bool m_bChangeBodyClass = false;
    QString m_bodyClass;
    bool m_bConvertTitleTables = false;
    bool m_bSynchronizeTitles = false;
    // The title of the course structure's item for the page being cleaned;
    // nullopt when no item was found, which leaves the page's title alone.
    std::optional<QString> m_structureTitle;
    bool m_bEnableVisualStyles = false;
    bool m_bInsertBodyScripts = false;
    QString m_onload = QStringLiteral("ScoInit()");
    QString m_onunload = QStringLiteral("ScoFinish()");
    bool m_bMarkAsHtml5 = false;
    bool m_bConvertPictView = false;
};
