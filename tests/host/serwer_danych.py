"""A stand-in for the game's servers on loopback, over HTTPS with a
certificate made now by openssl for the given domains (each with its
subdomains). Serves the map files of a small generated world gzip-compressed
with ETag and Last-Modified, answers conditional requests with 304, and on
demand: errors, "ERR" bodies, redirects (chains of them too), big bodies,
gzip bombs, raw bytes, and the request's own headers.

    serwer_danych.py KATALOG DOMENA...

Clients may reach it directly over TLS or, as through an HTTP proxy, with
CONNECT first: the tunnel then carries TLS to this same server, whatever
host the CONNECT names (WinHTTP's way to a test server).

Writes the certificate and the log of requests (one JSON line each: host,
path, headers, the status answered, when the answer began) into KATALOG, prints one JSON line
{"port", "ca", "log"} and serves until it is stopped.

What a world serves is read from KATALOG at every request: the map files of
KATALOG/swiaty/<host>/ when that folder exists (a bigger world), else the
small one; and KATALOG/tryby.json, {host: "500" | "przekieruj"}, makes a
host answer its map files with a 500 or a redirect outside the game;
KATALOG/zegary.json, {host: seconds}, sets a host's clock that far ahead
(behind when negative) in its `Date` headers. "/" is a world's small page."""
import email.utils
import gzip
import hashlib
import http.server
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
import urllib.parse

ZMIENIONO = "Mon, 14 Dec 2026 05:00:00 GMT"


def zakoduj(nazwa):
    return urllib.parse.quote_plus(nazwa, safe="-_.*")


def swiat():
    """village.txt, player.txt and ally.txt of a small world."""
    plemiona = [(1, "Bractwo Żbika", "BŻ"), (2, "Zakon Świtu", "ZŚ")]
    gracze = [(101, "Wojmir", 1), (102, "Łucja Śmiała", 2), (103, "Samotnik", 0)]
    wioski = []
    for i in range(40):
        x, y = 500 + i % 8, 600 + i // 8
        wlasciciel = gracze[i % 4][0] if i % 4 < 3 else 0
        nazwa = f"Gród {i:03d}" if wlasciciel else "Wioska barbarzyńska"
        wioski.append((1000 + i, nazwa, x, y, wlasciciel, 100 + 37 * i, i + 1))
    return {
        "village.txt": "".join(f"{w[0]},{zakoduj(w[1])},{w[2]},{w[3]},{w[4]},{w[5]},{w[6]}\n" for w in wioski),
        "player.txt": "".join(f"{g[0]},{zakoduj(g[1])},{g[2]},10,1000,{n + 1}\n" for n, g in enumerate(gracze)),
        "ally.txt": "".join(f"{p[0]},{zakoduj(p[1])},{zakoduj(p[2])},1,10,1000,1200,{p[0]}\n" for p in plemiona),
    }


PLIKI = {nazwa + ".gz": gzip.compress(tresc.encode(), mtime=0) for nazwa, tresc in swiat().items()}


KATALOG = ""


def przelaczniki(nazwa):
    """A switch file of KATALOG read anew, {} when there is none."""
    try:
        with open(os.path.join(KATALOG, nazwa), encoding="utf-8") as f:
            return json.load(f)
    except (OSError, ValueError):
        return {}


def tryby():
    return przelaczniki("tryby.json")


def zegary():
    return przelaczniki("zegary.json")


def plik_swiata(host, nazwa):
    sciezka = os.path.join(KATALOG, "swiaty", os.path.basename(host), nazwa)
    if not host or not os.path.isfile(sciezka):
        return PLIKI[nazwa]
    with open(sciezka, "rb") as f:
        return f.read()


class Obsluga(http.server.BaseHTTPRequestHandler):
    dziennik = None
    blokada = threading.Lock()

    def log_message(self, *_):
        pass

    def zapisz_w_dzienniku(self, status):
        wpis = {"host": self.headers.get("Host", ""), "sciezka": self.path,
                "naglowki": {k.lower(): v for k, v in self.headers.items()}, "status": status,
                "czas": time.time()}
        with Obsluga.blokada, open(Obsluga.dziennik, "a", encoding="utf-8") as f:
            f.write(json.dumps(wpis, ensure_ascii=False) + "\n")

    def date_time_string(self, timestamp=None):
        host = self.headers.get("Host", "").split(":")[0].lower()
        return email.utils.formatdate((timestamp or time.time()) + zegary().get(host, 0), usegmt=True)

    def send_response(self, code, message=None):
        self.zapisz_w_dzienniku(code)
        super().send_response(code, message)

    def odpowiedz(self, status, cialo=b"", naglowki=(), dlugosc=True):
        self.send_response(status)
        for nazwa, wartosc in naglowki:
            self.send_header(nazwa, wartosc)
        if dlugosc:
            self.send_header("Content-Length", str(len(cialo)))
        self.end_headers()
        try:
            self.wfile.write(cialo)
        except OSError:
            pass

    def do_GET(self):
        adres = urllib.parse.urlsplit(self.path)
        pytanie = dict(urllib.parse.parse_qsl(adres.query))
        sciezka = adres.path
        if sciezka.startswith("/map/") and sciezka[5:] in PLIKI:
            host = self.headers.get("Host", "").split(":")[0].lower()
            tryb = tryby().get(host)
            if tryb == "500":
                return self.odpowiedz(500, b"<html>blad serwera</html>")
            if tryb == "przekieruj":
                return self.odpowiedz(302, b"", [("Location", "https://evil.example" + sciezka)])
            cialo = plik_swiata(host, sciezka[5:])
            etag = '"' + hashlib.sha1(cialo).hexdigest()[:16] + '"'
            walidatory = [("ETag", etag), ("Last-Modified", ZMIENIONO)]
            if self.headers.get("If-None-Match") == etag or self.headers.get("If-Modified-Since") == ZMIENIONO:
                return self.odpowiedz(304, b"", walidatory, dlugosc=False)
            # Served as plain bytes, as the game serves its map files.
            return self.odpowiedz(200, cialo, walidatory + [("Content-Type", "application/octet-stream")])
        if sciezka == "/":
            return self.odpowiedz(200, b"<html>swiat</html>", [("Content-Type", "text/html")])
        if sciezka == "/blad":
            return self.odpowiedz(int(pytanie.get("kod", "500")), b"<html>blad serwera</html>")
        if sciezka == "/err":
            return self.odpowiedz(200, "ERR Nie ma takiego świata\nreszta\n".encode())
        if sciezka == "/przekieruj":
            return self.odpowiedz(int(pytanie.get("kod", "302")), b"", [("Location", pytanie["do"])])
        if sciezka == "/skoki":
            zostalo = int(pytanie["n"])
            if zostalo > 0:
                return self.odpowiedz(302, b"", [("Location", f"/skoki?n={zostalo - 1}")])
            return self.odpowiedz(200, PLIKI["ally.txt.gz"])
        if sciezka == "/duze":
            ile = int(pytanie["bajty"])
            z_dlugoscia = pytanie.get("dlugosc") == "1"
            self.send_response(200)
            if z_dlugoscia:
                self.send_header("Content-Length", str(ile))
            self.end_headers()
            kawalek = b"a" * 65536
            try:
                while ile > 0:
                    self.wfile.write(kawalek[:ile])
                    ile -= len(kawalek)
            except OSError:
                pass
            return None
        if sciezka == "/bomba":
            return self.odpowiedz(200, gzip.compress(b"\0" * int(pytanie["bajty"]), mtime=0))
        if sciezka == "/bajty":
            return self.odpowiedz(200, bytes.fromhex(pytanie["hex"]))
        if sciezka == "/naglowki":
            return self.odpowiedz(200, json.dumps({k.lower(): v for k, v in self.headers.items()}).encode())
        return self.odpowiedz(404, b"nie ma")


def certyfikat(katalog, domeny):
    klucz, cert = os.path.join(katalog, "klucz.pem"), os.path.join(katalog, "ca.pem")
    nazwy = ",".join(f"DNS:{d},DNS:*.{d}" for d in domeny)
    subprocess.run(["openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                    "-nodes", "-keyout", klucz, "-out", cert, "-days", "2", "-subj", "/CN=serwer testowy tykacza",
                    "-addext", f"subjectAltName={nazwy}"],
                   check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return klucz, cert


class Serwer(http.server.ThreadingHTTPServer):
    """TLS begins in each connection's own thread, after a CONNECT if one comes first."""
    daemon_threads = True
    kontekst = None

    def finish_request(self, request, client_address):
        try:
            request.settimeout(30)
            if request.recv(1, socket.MSG_PEEK) == b"C":
                naglowek = b""
                while not naglowek.endswith(b"\r\n\r\n") and len(naglowek) < 8192:
                    bajt = request.recv(1)
                    if not bajt:
                        return
                    naglowek += bajt
                if not naglowek.startswith(b"CONNECT "):
                    return
                request.sendall(b"HTTP/1.1 200 Connection established\r\n\r\n")
            request = self.kontekst.wrap_socket(request, server_side=True)
            request.settimeout(None)
        except (OSError, ssl.SSLError):
            return
        try:
            super().finish_request(request, client_address)
        finally:
            request.close()


def main():
    global KATALOG
    katalog, domeny = sys.argv[1], sys.argv[2:]
    KATALOG = katalog
    klucz, cert = certyfikat(katalog, domeny)
    Obsluga.dziennik = os.path.join(katalog, "zapytania.log")
    open(Obsluga.dziennik, "w").close()
    kontekst = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    kontekst.load_cert_chain(cert, klucz)
    Serwer.kontekst = kontekst
    serwer = Serwer(("127.0.0.1", 0), Obsluga)
    print(json.dumps({"port": serwer.server_address[1], "ca": cert, "log": Obsluga.dziennik}), flush=True)
    serwer.serve_forever()


if __name__ == "__main__":
    main()
