#pragma once
// Memory for many small records that all live and die together: handed out
// by moving a pointer through large blocks and given back all at once when
// the pool goes. The world index keeps its map nodes here, which saves a
// heap allocation per node and keeps the nodes of one map close together.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace tykacz::swiat {

class Pula {
public:
    Pula() = default;
    Pula(const Pula&) = delete;
    Pula& operator=(const Pula&) = delete;

    void* przydziel(std::size_t bajty, std::size_t wyrownanie) {
        std::size_t przesuniecie = (wyrownanie - reinterpret_cast<std::uintptr_t>(wolne_) % wyrownanie) % wyrownanie;
        if (bloki_.empty() || przesuniecie + bajty > zostalo_) {
            const std::size_t rozmiar = bajty + wyrownanie > BLOK ? bajty + wyrownanie : BLOK;
            bloki_.emplace_back(new std::byte[rozmiar]);  // not zeroed: untouched pages cost nothing
            wolne_ = bloki_.back().get();
            zostalo_ = rozmiar;
            przesuniecie = (wyrownanie - reinterpret_cast<std::uintptr_t>(wolne_) % wyrownanie) % wyrownanie;
        }
        std::byte* wynik = wolne_ + przesuniecie;
        wolne_ = wynik + bajty;
        zostalo_ -= przesuniecie + bajty;
        return wynik;
    }

private:
    static constexpr std::size_t BLOK = std::size_t{1} << 20;
    std::vector<std::unique_ptr<std::byte[]>> bloki_;
    std::byte* wolne_ = nullptr;
    std::size_t zostalo_ = 0;
};

// A standard allocator over a pool; giving back is a no-op.
template <typename T>
struct AlokatorPuli {
    using value_type = T;
    using propagate_on_container_move_assignment = std::true_type;
    using propagate_on_container_swap = std::true_type;

    Pula* pula;

    explicit AlokatorPuli(Pula* p) noexcept : pula(p) {}
    template <typename U>
    AlokatorPuli(const AlokatorPuli<U>& inny) noexcept : pula(inny.pula) {}

    T* allocate(std::size_t ile) { return static_cast<T*>(pula->przydziel(ile * sizeof(T), alignof(T))); }
    void deallocate(T*, std::size_t) noexcept {}

    template <typename U>
    bool operator==(const AlokatorPuli<U>& inny) const noexcept {
        return pula == inny.pula;
    }
};

}  // namespace tykacz::swiat
