#pragma once

#include <QStringList>

// What the formatter keeps for the whole process: the output names that
// choose format entries (set by the embedding program before loading), the
// tab width of example lines (format directive "ExampleTabSize"), the three
// run-time counters of "$!i", "$!j", "$!k" and the token-translation switch.
// Each run of the formatter starts the counters again at 0 (so the same
// input gives the same output); the rest lasts; tests call Reset().
class CFormatterGlobals
{
public:
    static CFormatterGlobals& Instance();

    const QStringList& ActiveOutputNames() const { return m_outputs; }
    void SetActiveOutputNames(const QStringList& names) { m_outputs = names; }
    bool IsActiveOutput(const QString& name) const;

    int ExampleTabSize() const { return m_exampleTabSize; }
    void SetExampleTabSize(int size) { m_exampleTabSize = size < 0 ? 0 : size; }

    // Counter 0, 1, 2 for "i", "j", "k"; null for any other letter.
    int* Counter(QChar letter);
    void ResetCounters();

    bool Translation() const { return m_translation; }
    void SetTranslation(bool on) { m_translation = on; }

    void Reset();

private:
    QStringList m_outputs;
    int m_exampleTabSize = 8;
    int m_counters[3] = {0, 0, 0};
    bool m_translation = true;
};
