/*
 * Holds one options object, built on the first call and shared afterwards.
 */
#include "table/TableOptions.h"

namespace Playing {

TableOptions& TableOptions::Current() {
    static TableOptions options;
    return options;
}

}  // namespace Playing
