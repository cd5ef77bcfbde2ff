#pragma once

// The six curve kinds in the order of the add dialog's list, each with the
// string that names it.

#include "gridwright/model/model.h"

#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class IChartHost;

class CModelFactory
{
public:
    struct Kind
    {
        const char* className;
        uint32_t nameId; // string table identifier of the display name
        std::function<std::shared_ptr<CModel>()> create;
    };

    static constexpr uint32_t kOutOfMemoryMessage = 61706;

    // The program's one factory.
    static CModelFactory& Get();

    // Fills the list once: points, lines, steps, pins, bars, areas.
    void RegisterModelTypes();
    void AddKind(Kind kind) { m_kinds.push_back(std::move(kind)); }
    // A new model of the kind; std::invalid_argument for an index outside
    // the list. When memory runs out, message 61706 through the host (when
    // there is one) and null.
    std::shared_ptr<CModel> CreateModel(int kind, IChartHost* host = nullptr) const;
    // Appends the kinds' display names, in order, to a list's items.
    void FillTypeList(QStringList& items) const;
    // The index of the kind of that model, -1 for none of them.
    int KindOf(const CModel& model) const;
    const std::vector<Kind>& GetKinds() const { return m_kinds; }

private:
    std::vector<Kind> m_kinds;
};
