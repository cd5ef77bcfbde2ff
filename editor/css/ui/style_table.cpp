/*
 * The program's single style table, kept as a function-local static.
 */
#include "editor/css/ui/style_table.h"

CStyleTable& GetStyleTable()
{
    static CStyleTable table;
    return table;
}
