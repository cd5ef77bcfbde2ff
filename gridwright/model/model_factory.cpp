/*
 * Keeps one list of curve kinds, each a class name, a string identifier for its display name and a
 * function that makes a new model. A kind's position in the list is the number CreateModel takes
 * and KindOf returns, and FillTypeList lists the names in that same order.
 */
#include "gridwright/model/model_factory.h"

#include "gridwright/model/chart_host.h"
#include "gridwright/model/model_kinds.h"
#include "platform/resources/resource_lookup.h"

#include <cstring>
#include <new>
#include <stdexcept>

namespace {

template <class T>
CModelFactory::Kind ModelKind(uint32_t nameId)
{
    // A throwaway T is built only to read its archive class name.
    return {T().GetArchiveClass().name, nameId, [] { return std::make_shared<T>(); }};
}

} // namespace

CModelFactory& CModelFactory::Get()
{
    static CModelFactory factory;
    return factory;
}

void CModelFactory::RegisterModelTypes()
{
    // A second call changes nothing, and neither does any call once AddKind has put kinds in the
    // list.
    if (!m_kinds.empty())
        return;
    // These get indexes 0 to 5 in this order, with name strings 6000 to 6005.
    m_kinds = {ModelKind<CModelMarkers>(6000), ModelKind<CModelLine>(6001),  ModelKind<CModelSteps>(6002),
               ModelKind<CModelPins>(6003),    ModelKind<CModelBars>(6004),  ModelKind<CModelAreas>(6005)};
}

std::shared_ptr<CModel> CModelFactory::CreateModel(int kind, IChartHost* host) const
{
    if (kind < 0 || size_t(kind) >= m_kinds.size())
        throw std::invalid_argument("no curve kind of that index");
    try {
        return m_kinds[size_t(kind)].create();
    } catch (const std::bad_alloc&) {
        if (host)
            host->ShowMessage(kOutOfMemoryMessage);
        return nullptr;
    }
}

void CModelFactory::FillTypeList(QStringList& items) const
{
    for (const Kind& kind : m_kinds)
        items.append(Resources::ResourceLookup::current().text(kind.nameId));
}

int CModelFactory::KindOf(const CModel& model) const
{
    const char* name = model.GetArchiveClass().name;
    for (size_t i = 0; i < m_kinds.size(); ++i) {
        // A model whose class is none of the registered names gives -1, a plain CModel for one.
        if (name && std::strcmp(name, m_kinds[i].className) == 0)
            return int(i);
    }
    return -1;
}
