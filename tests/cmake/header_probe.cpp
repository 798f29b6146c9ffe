// Compiled only by the library header tests: it builds where its target links the reply
// parser's library and must fail where the target links only a library beneath it.
#include "charger/reply_parser.h"

int headerProbe() {
    return 0;
}
