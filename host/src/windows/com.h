// Small COM helpers of the Windows backend: an owning interface pointer, a
// COM object made from a lambda for any one-method callback interface, and
// UTF-8/UTF-16 conversion.
#pragma once

#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <string>
#include <string_view>
#include <utility>

namespace tykacz::host::win {

template <class T>
class Wsk {
public:
    Wsk() = default;
    explicit Wsk(T* p) : p_(p) {}  // takes over one reference
    Wsk(const Wsk& o) : p_(o.p_) { if (p_) p_->AddRef(); }
    Wsk(Wsk&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    Wsk& operator=(Wsk o) noexcept { std::swap(p_, o.p_); return *this; }
    ~Wsk() { if (p_) p_->Release(); }
    T* operator->() const { return p_; }
    T* get() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }
    T** put() {
        *this = Wsk();
        return &p_;
    }
    static Wsk dolacz(T* p) {  // shares a borrowed pointer
        if (p) p->AddRef();
        return Wsk(p);
    }

private:
    T* p_ = nullptr;
};

// Reference counting and QueryInterface for IUnknown and one interface `I`.
template <class I>
class ObiektCom : public I {
public:
    virtual ~ObiektCom() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** wynik) override {
        if (!wynik) return E_POINTER;
        if (IsEqualIID(iid, IID_IUnknown) || IsEqualIID(iid, I::iid)) {
            *wynik = static_cast<I*>(this);
            this->AddRef();
            return S_OK;
        }
        *wynik = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++licznik_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG n = --licznik_;
        if (n == 0) delete this;
        return n;
    }

private:
    std::atomic<ULONG> licznik_{1};
};

namespace szczegoly {
template <class I, class F, class M>
struct Lambda;
template <class I, class F, class R, class K, class... A>
struct Lambda<I, F, R (STDMETHODCALLTYPE K::*)(A...)> final : ObiektCom<I> {
    explicit Lambda(F f) : f_(std::move(f)) {}
    HRESULT STDMETHODCALLTYPE Invoke(A... a) override { return f_(a...); }
    F f_;
};
}  // namespace szczegoly

// A callback object of interface `I` (one Invoke) running `f`; one reference.
template <class I, class F>
Wsk<I> obsluga(F f) {
    return Wsk<I>(new szczegoly::Lambda<I, F, decltype(&I::Invoke)>(std::move(f)));
}

std::wstring szerokie(std::string_view utf8);
std::string utf8(std::wstring_view tekst);
// The system's description of an error with its code, "0x8007…".
std::string opisBledu(HRESULT hr);
// Frees a string the runtime allocated with CoTaskMemAlloc.
std::string utf8IZwolnij(LPWSTR tekst);

}  // namespace tykacz::host::win
