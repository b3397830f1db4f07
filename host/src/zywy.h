// Work that ends later reaches its receiver only while the receiver lives:
// the receiver holds a Zywy, the work a Zywy::Slad.
#pragma once

#include <memory>
#include <mutex>

namespace tykacz::host {

template <class T>
class Zywy {
    struct Stan {
        explicit Stan(T* o) : obiekt(o) {}
        std::mutex mutex;
        T* obiekt;
    };

public:
    explicit Zywy(T& obiekt) : stan_(std::make_shared<Stan>(&obiekt)) {}
    ~Zywy() { odlacz(); }
    Zywy(const Zywy&) = delete;
    Zywy& operator=(const Zywy&) = delete;

    // From here on every Slad finds nothing; waits for a zObiektem running.
    void odlacz() {
        std::lock_guard blokada(stan_->mutex);
        stan_->obiekt = nullptr;
    }

    // A trace of the receiver that may be kept and copied on any thread.
    class Slad {
    public:
        // The receiver, or nullptr once it is gone; use it on the thread that
        // ends the receiver.
        T* obiekt() const {
            if (!stan_) return nullptr;
            std::lock_guard blokada(stan_->mutex);
            return stan_->obiekt;
        }
        // Runs `funkcja` with the receiver while it lives, its end held off
        // meanwhile; false when it is gone. `funkcja` must not use the trace.
        template <class F>
        bool zObiektem(F&& funkcja) const {
            if (!stan_) return false;
            std::lock_guard blokada(stan_->mutex);
            if (!stan_->obiekt) return false;
            std::forward<F>(funkcja)(*stan_->obiekt);
            return true;
        }

    private:
        friend class Zywy;
        std::shared_ptr<Stan> stan_;
    };

    Slad slad() const {
        Slad s;
        s.stan_ = stan_;
        return s;
    }

private:
    std::shared_ptr<Stan> stan_;
};

}  // namespace tykacz::host
