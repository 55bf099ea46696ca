/*
 * Function-local static: created on first call, then the same flag for every caller.
 */
#include "NativeModeFlag.h"

NativeModeFlag &NativeModeFlag::instance()
{
    static NativeModeFlag flag;
    return flag;
}
