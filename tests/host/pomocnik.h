// Shared set-up of the host's unit tests: a throwaway folder, and the
// stand-in game server (serwer_danych.py) on loopback over HTTPS. On Windows
// (under wine) the server is started by the test's launcher and named by
// TYKACZ_SERWER_DANYCH: its JSON line, the paths as Windows paths.
#pragma once

#include "zaplecze.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace tykacz::host::testy {

class KatalogTymczasowy {
public:
    KatalogTymczasowy() {
        std::random_device los;
        for (int proba = 0; proba < 100 && sciezka_.empty(); ++proba) {
            auto p = std::filesystem::temp_directory_path() / ("tykacz-testy-" + std::to_string(los()));
            if (std::filesystem::create_directory(p)) sciezka_ = std::move(p);
        }
        if (sciezka_.empty()) throw std::runtime_error("no throwaway folder");
    }
    ~KatalogTymczasowy() {
        std::error_code pomijany;
        std::filesystem::remove_all(sciezka_, pomijany);
    }
    KatalogTymczasowy(const KatalogTymczasowy&) = delete;
    KatalogTymczasowy& operator=(const KatalogTymczasowy&) = delete;

    const std::filesystem::path& sciezka() const { return sciezka_; }
    std::filesystem::path operator/(const std::string& nazwa) const { return sciezka_ / nazwa; }

private:
    std::filesystem::path sciezka_;
};

inline std::string czytajPlik(const std::filesystem::path& p) {
    std::ifstream we(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(we), std::istreambuf_iterator<char>()};
}

// The server runs from construction to destruction; its certificate is made
// for the given domains and their subdomains.
class SerwerDanych {
public:
#ifdef _WIN32
    // The launcher's server, made for the domains the tests ask for.
    explicit SerwerDanych(const std::vector<std::string>&) {
        const char* opis = std::getenv("TYKACZ_SERWER_DANYCH");
        if (!opis) throw std::runtime_error("TYKACZ_SERWER_DANYCH is not set");
        przyjmijOpis(opis);
        katalog_ = nlohmann::json::parse(opis).at("katalog").get<std::string>();
    }
    std::filesystem::path katalog() const { return katalog_; }
#else
    explicit SerwerDanych(const std::vector<std::string>& domeny) {
        int rura[2];
        if (pipe(rura) != 0) throw std::runtime_error("pipe");
        const std::string skrypt = std::string(TYKACZ_KATALOG_TESTOW_HOSTA) + "/serwer_danych.py";
        const std::string katalog = katalog_.sciezka().string();
        std::vector<std::string> argumenty{"python3", skrypt, katalog};
        argumenty.insert(argumenty.end(), domeny.begin(), domeny.end());
        pid_ = fork();
        if (pid_ == 0) {
            dup2(rura[1], STDOUT_FILENO);
            close(rura[0]);
            close(rura[1]);
            std::vector<char*> argv;
            for (auto& a : argumenty) argv.push_back(a.data());
            argv.push_back(nullptr);
            execvp("python3", argv.data());
            _exit(127);
        }
        close(rura[1]);
        std::FILE* we = fdopen(rura[0], "r");
        std::string linia;
        for (int c; (c = std::fgetc(we)) != EOF && c != '\n';) linia.push_back(static_cast<char>(c));
        std::fclose(we);
        try {
            przyjmijOpis(linia);
        } catch (const std::exception&) {
            zatrzymaj();
            throw std::runtime_error("the test server did not start: " + linia);
        }
    }
    ~SerwerDanych() { zatrzymaj(); }
    // The folder the server reads its switches from (tryby.json, zegary.json).
    std::filesystem::path katalog() const { return katalog_.sciezka(); }
#endif
    SerwerDanych(const SerwerDanych&) = delete;
    SerwerDanych& operator=(const SerwerDanych&) = delete;

    int port() const { return port_; }
    std::string adres() const { return "127.0.0.1:" + std::to_string(port_); }
    const std::filesystem::path& ca() const { return ca_; }

    // Every request the server has seen so far: {host, sciezka, naglowki}.
    std::vector<nlohmann::json> zapytania() const {
        std::vector<nlohmann::json> w;
        std::ifstream we(dziennik_);
        for (std::string linia; std::getline(we, linia);) w.push_back(nlohmann::json::parse(linia));
        return w;
    }

private:
    // The server's line: {"port", "ca", "log"}.
    void przyjmijOpis(const std::string& linia) {
        const auto opis = nlohmann::json::parse(linia);
        port_ = opis.at("port").get<int>();
        ca_ = opis.at("ca").get<std::string>();
        dziennik_ = opis.at("log").get<std::string>();
    }

#ifdef _WIN32
    std::filesystem::path katalog_;
#else
    void zatrzymaj() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = 0;
    }

    KatalogTymczasowy katalog_;
    pid_t pid_ = 0;
#endif
    int port_ = 0;
    std::filesystem::path ca_;
    std::filesystem::path dziennik_;
};

// The backend's HTTP client pointed at `serwer`, trusting its certificate.
inline std::shared_ptr<const KlientHttp> klientDo(const SerwerDanych& serwer) {
    return zapleczeSystemu().klientHttp({.dodatkoweCa = serwer.ca(), .serwerTestowy = serwerTestowyZ(serwer.adres())});
}

}  // namespace tykacz::host::testy
