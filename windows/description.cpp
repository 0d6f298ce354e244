#include "windows/description.h"

// The annotation's GUIDs defined here, so that the program needs no
// oleacc.dll, only ole32.dll's CoCreateInstance.
#include <initguid.h>

#include <objbase.h>
#include <oleacc.h>

#include "windows/wide_text.h"

namespace win {

bool SetAccessibleDescription(HWND control, std::string_view text)
{
    // Once for the window's thread, which is the program's only one; S_FALSE
    // when it was done already.
    static const bool com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
    if (!com || !control)
        return false;
    IAccPropServices *services = nullptr;
    if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void **>(&services))))
        return false;
    const HRESULT set = services->SetHwndPropStr(control, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                                 PROPID_ACC_DESCRIPTION, Wide(text).c_str());
    services->Release();
    return SUCCEEDED(set);
}

}  // namespace win
