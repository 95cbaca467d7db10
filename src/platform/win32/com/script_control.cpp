#include <cwchar>
#include <initializer_list>
#include <string>

#include "platform/win32/com/com_services.h"
#include "platform/win32/com/com_util.h"

namespace talvo {

namespace {

Text ResultText(VARIANT* value) {
  switch (V_VT(value)) {
    case VT_BSTR:
      return com::ToAnsi(V_BSTR(value), static_cast<int>(SysStringLen(V_BSTR(value))));
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_INT:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_DECIMAL:
    case VT_CY: {
      com::Variant text;
      if (FAILED(VariantChangeTypeEx(text.get(), value, LOCALE_INVARIANT, 0, VT_BSTR)))
        return Text();
      return ResultText(text.get());
    }
    default:
      return Text();  // undefined, null, objects, ...
  }
}

class ScriptControlEngine final : public ScriptEngine {
 public:
  explicit ScriptControlEngine(const wchar_t* progId) : progId_(progId) {}

  Text Run(const Text& script, const Text& functionName, const Text& argument1,
           const Text& argument2, const Text& argument3) override {
    com::Apartment apartment;
    com::Dispatch control = com::CreateByProgId(progId_.c_str());
    if (!control) return Text();  // every later step would fail the same way

    const std::wstring call = GuardedCall(functionName, {&argument1, &argument2, &argument3});
    if (call.empty()) return Text();  // no function could have that name
    const com::BStr language(L"javascript"), code(com::FromAnsi(script)), guard(call),
        name(kGuardName), a1(L""), a2(L""), a3(L"");
    com::Invoke(control.get(), L"Language", DISPATCH_PROPERTYPUT, {com::StringArgument(language)},
                nullptr);
    // No dialog of the control's own ever, and a run that loops on something an answer made
    // up is stopped (an error: the empty result) after a few seconds.
    VARIANT noUi, limit;
    VariantInit(&noUi);
    V_VT(&noUi) = VT_BOOL;
    V_BOOL(&noUi) = VARIANT_FALSE;
    VariantInit(&limit);
    V_VT(&limit) = VT_I4;
    V_I4(&limit) = kRunLimitMs;
    com::Invoke(control.get(), L"AllowUI", DISPATCH_PROPERTYPUT, {noUi}, nullptr);
    com::Invoke(control.get(), L"Timeout", DISPATCH_PROPERTYPUT, {limit}, nullptr);
    com::Invoke(control.get(), L"AddCode", DISPATCH_METHOD, {com::StringArgument(code)}, nullptr);
    com::Invoke(control.get(), L"AddCode", DISPATCH_METHOD, {com::StringArgument(guard)}, nullptr);

    com::Variant result;
    HRESULT hr = com::Invoke(control.get(), L"run", DISPATCH_METHOD,
                             {com::StringArgument(name), com::StringArgument(a1),
                              com::StringArgument(a2), com::StringArgument(a3)},
                             result.get());
    if (hr == DISP_E_BADPARAMCOUNT)
      hr = RunWithArgumentArray(control, name, {&a1, &a2, &a3}, result);
    const Text text = SUCCEEDED(hr) ? ResultText(result.get()) : Text();
    LetGoOfGlobalObject(control);
    return text;
  }

 private:
  static constexpr wchar_t kGuardName[] = L"talvoGuardedCall";
  static constexpr int kRunLimitMs = 3000;

  // Wine's JScript keeps what crosses into a script from outside: every string argument of
  // "run" (a 200 000-character answer kept 400 KB each call), and the whole engine (2 MB)
  // when an error escapes the script. So the arguments reach the function as string literals
  // of a small added function, which calls it and catches every error (a caught error costs
  // nothing): "run" then calls that, with three empty strings. Every UTF-16 unit but letters,
  // digits and the space is written as \uXXXX, so that no text can end the literal.
  // Empty when the name is no script identifier (no function could be called by it).
  static std::wstring GuardedCall(const Text& functionName,
                                  std::initializer_list<const Text*> arguments) {
    if (functionName.empty()) return {};
    for (std::size_t i = 0; i < functionName.size(); ++i) {
      const char c = functionName[i];
      const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '$';
      if (!letter && !(i > 0 && c >= '0' && c <= '9')) return {};
    }
    std::wstring call = L"function " + std::wstring(kGuardName) + L"() { try { return " +
                        com::FromAnsi(functionName) + L"(";
    const wchar_t* separator = L"";
    for (const Text* argument : arguments) {
      call += separator;
      call += L'"';
      for (const wchar_t unit : com::FromAnsi(*argument)) {
        if ((unit >= L'a' && unit <= L'z') || (unit >= L'A' && unit <= L'Z') ||
            (unit >= L'0' && unit <= L'9') || unit == L' ') {
          call += unit;
        } else {
          wchar_t escaped[8];
          swprintf(escaped, 8, L"\\u%04X", static_cast<unsigned>(unit));
          call += escaped;
        }
      }
      call += L'"';
      separator = L", ";
    }
    call += L"); } catch (e) { return undefined; } }";
    return call;
  }

  // "run" makes the control keep the script's global object, and Wine's control lets go of it
  // only after it has closed the engine. Wine's JScript then cannot take apart the cycle
  // between the global object and the functions the script declared, and the whole engine
  // (its 2 MB stack included) stays allocated: about 2 MB per call until the 32-bit address
  // space runs out. Loading code, even none, makes the control drop the object while the
  // engine is still open, so that closing the engine frees all of it.
  static void LetGoOfGlobalObject(const com::Dispatch& control) {
    const com::BStr nothing(L"");
    com::Invoke(control.get(), L"AddCode", DISPATCH_METHOD, {com::StringArgument(nothing)},
                nullptr);
  }

  // Windows' control takes the arguments after the name as trailing parameters; Wine's
  // refuses that and wants them as one by-reference array of VARIANTs.
  static HRESULT RunWithArgumentArray(const com::Dispatch& control, const com::BStr& name,
                                      std::initializer_list<const com::BStr*> arguments,
                                      com::Variant& result) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(arguments.size()));
    if (!array) return E_OUTOFMEMORY;
    LONG index = 0;
    for (const com::BStr* argument : arguments) {
      VARIANT element = com::StringArgument(*argument);
      SafeArrayPutElement(array, &index, &element);  // copies the string
      ++index;
    }
    VARIANT byRef;
    VariantInit(&byRef);
    V_VT(&byRef) = VT_BYREF | VT_ARRAY | VT_VARIANT;
    V_ARRAYREF(&byRef) = &array;
    VariantClear(result.get());
    const HRESULT hr = com::Invoke(control.get(), L"run", DISPATCH_METHOD,
                                   {com::StringArgument(name), byRef}, result.get());
    SafeArrayDestroy(array);
    return hr;
  }

  std::wstring progId_;
};

}  // namespace

std::unique_ptr<ScriptEngine> MakeScriptControlEngine(const wchar_t* progId) {
  return std::make_unique<ScriptControlEngine>(progId);
}

}  // namespace talvo
