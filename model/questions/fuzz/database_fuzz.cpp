// Loads arbitrary bytes as a question database and builds each of its items;
// a database that loads is written, loaded and written again, which must
// give the same bytes.
#include "model/questions/database_qa.h"
#include "model/questions/item_qa.h"
#include "tests/support/fuzz_input.h"

#include "framework/xml/xml_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzInput::DropMessages();
    const QString path = FuzzInput::AsFile(data, size, QStringLiteral("db/input.qadb"));
    CDatabaseQA database;
    try {
        if (!database.Load(path))
            return 0;
        const XmlNodeList items = XmlSelectNodes(database.document, QStringLiteral("//item"));
        for (int32_t i = 0; i < XmlGetLength(items) && i < 64; ++i) {
            const QString ident = XmlGetAttribute(XmlGetItem(items, i), QStringLiteral("ident"));
            if (auto item = database.CreateItem(ident))
                (void)item->text.size();
        }
    } catch (const CComException&) {
        return 0;
    }
    QByteArray first;
    if (XmlHr::Failed(database.document.serialize(&first)))
        return 0;
    const QString again = FuzzInput::AsFile(reinterpret_cast<const uint8_t*>(first.constData()), size_t(first.size()),
                                            QStringLiteral("db/again.qadb"));
    CDatabaseQA reloaded;
    if (!reloaded.Load(again)) {
        std::fprintf(stderr, "written database does not load\n");
        std::abort();
    }
    QByteArray second;
    reloaded.document.serialize(&second);
    FuzzInput::RequireSame(first, second, "question database");
    return 0;
}
