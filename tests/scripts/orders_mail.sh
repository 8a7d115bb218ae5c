#!/usr/bin/env bash
# Order mails to a real mail server on loopback: STARTTLS with a self-signed
# certificate and AUTH PLAIN required. The server receives the exact order
# text; a mail that does not go out (no STARTTLS on offer while it is
# required, an untrusted certificate, a wrong password, a dead port, a line
# break in an address or subject) fails with a message and books nothing.
set -euo pipefail
cli=$1
py=/usr/bin/python3
if ! "$py" -c "import aiosmtpd" 2>/dev/null; then
  apt-get install -y python3-aiosmtpd >/dev/null 2>&1 || true
  if ! "$py" -c "import aiosmtpd" 2>/dev/null; then
    echo "needs the test mail server: apt-get install -y python3-aiosmtpd (skipped)"
    exit 77
  fi
fi
command -v openssl >/dev/null || { echo "needs openssl: apt-get install -y openssl"; exit 1; }

tmp=$(mktemp -d)
servers=()
cleanup() {
  for pid in "${servers[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$tmp"
}
trap cleanup EXIT
data="$tmp/data"
mkdir -p "$data"
export XDG_DATA_HOME="$tmp/user"
unset SSL_CERT_FILE

openssl req -x509 -newkey rsa:2048 -nodes -keyout "$tmp/key.pem" -out "$tmp/cert.pem" -days 2 \
  -subj /CN=localhost -addext subjectAltName=DNS:localhost,IP:127.0.0.1 >/dev/null 2>&1

cat >"$tmp/server.py" <<'PY'
import asyncio
import os
import ssl
import sys

from aiosmtpd.smtp import SMTP, AuthResult

mode, cert, key, user, password, portfile, log, outdir = sys.argv[1:9]


def note(line):
    with open(log, "a") as f:
        f.write(line + "\n")


class Handler:
    count = 0

    async def handle_DATA(self, server, session, envelope):
        Handler.count += 1
        path = os.path.join(outdir, "msg-%d.eml" % Handler.count)
        with open(path + ".tmp", "wb") as f:
            f.write(envelope.original_content)
        os.rename(path + ".tmp", path)
        with open(os.path.join(outdir, "rcpt-%d.txt" % Handler.count), "w") as f:
            f.write("\n".join(envelope.rcpt_tos) + "\n")
        note("DATA %s" % ",".join(envelope.rcpt_tos))
        return "250 OK"


def authenticate(server, session, envelope, mechanism, data):
    ok = mechanism == "PLAIN" and data.login == user.encode() and data.password == password.encode()
    note("AUTHRESULT %s" % ok)
    # handled=False: the server answers 535 itself, so a client is never left waiting
    return AuthResult(success=ok, handled=False)


class LoggingSMTP(SMTP):
    async def smtp_EHLO(self, arg):
        note("EHLO %s" % arg)
        return await super().smtp_EHLO(arg)

    async def smtp_STARTTLS(self, arg):
        note("STARTTLS")
        return await super().smtp_STARTTLS(arg)

    async def smtp_AUTH(self, arg):
        note("AUTH")
        return await super().smtp_AUTH(arg)


def factory():
    if mode == "tls":
        ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
        ctx.load_cert_chain(cert, key)
        return LoggingSMTP(Handler(), tls_context=ctx, require_starttls=True, authenticator=authenticate,
                           auth_required=True, auth_require_tls=True, hostname="localhost")
    # AUTH is offered in clear text here, so a client that would send its
    # password without TLS could do so.
    return LoggingSMTP(Handler(), authenticator=authenticate, auth_required=True, auth_require_tls=False,
                       hostname="localhost")


async def main():
    loop = asyncio.get_running_loop()
    server = await loop.create_server(factory, "127.0.0.1", 0)
    port = server.sockets[0].getsockname()[1]
    with open(portfile + ".tmp", "w") as f:
        f.write("%d\n" % port)
    os.rename(portfile + ".tmp", portfile)
    async with server:
        await server.serve_forever()


asyncio.run(main())
PY

# start_server NAME tls|plain: runs a server, sets its port in $port.
start_server() {
  local name=$1 mode=$2
  mkdir -p "$tmp/$name"
  "$py" "$tmp/server.py" "$mode" "$tmp/cert.pem" "$tmp/key.pem" lager geheim "$tmp/$name/port" \
    "$tmp/$name/log" "$tmp/$name" 2>"$tmp/$name/stderr" &
  servers+=("$!")
  for _ in $(seq 1 600); do
    [ -s "$tmp/$name/port" ] && break
    sleep 0.1
  done
  [ -s "$tmp/$name/port" ] || { echo "the $name server did not start"; cat "$tmp/$name/stderr"; exit 1; }
  port=$(cat "$tmp/$name/port")
  touch "$tmp/$name/log"
}

fail() { echo "$*"; exit 1; }

new_article() { "$cli" --data "$data" articles new "$@" >/dev/null; }
new_article Mutter --number M-1 --barcode 4001 --field Menge=4 --field Mindestbestand=10 --field 6=2,50 \
  --field "Lieferanten EMail=lief@example.org" --field "Lieferanten Artikel Nr.=A-17" \
  --field $'Bestellhinweis=bitte\n.\nbis Freitag'
new_article Bolzen --number B-1 --barcode 4002 --field Menge=1 --field Mindestbestand=3 --field "Bestellte Menge=1" \
  --field "Lieferanten EMail=lief@example.org"
new_article Scheibe --number S-1 --field Menge=0 --field Mindestbestand=2 --field "Lieferanten EMail=other@example.org"
new_article Kette --number K-1 --field Menge=0 --field Mindestbestand=2 --field $'Lieferanten EMail=evil@example.org\r\nBcc: x@example.org'
new_article Ring --number R-1 --field Menge=0 --field Mindestbestand=2 --field "Lieferanten EMail=ring@example.org" \
  --field $'Hersteller=ACME\r\nBcc: x@example.org'

want_proposals=$'"number";"name";"supplier";"quantity"\n"M-1";"Mutter";"lief@example.org";"6"\n"B-1";"Bolzen";"lief@example.org";"1"\n"S-1";"Scheibe";"other@example.org";"2"'
got=$("$cli" --data "$data" orders propose | head -4 | tr -d '\r')
[ "$got" = "$want_proposals" ] || fail "proposals: $got"

printf 'geheim\n' >"$tmp/password"
printf 'falsch\n' >"$tmp/wrong"
settings() { "$cli" --data "$data" orders mail-settings --server 127.0.0.1 --port "$1" --user lager --password-file "$2" --from lager@firma.de --starttls "$3"; }

journal_count() { if [ -e "$data/bestellungen.dbf" ]; then "$cli" dbf dump "$data/bestellungen.dbf" | tail -n +2 | wc -l; else echo 0; fi; }
state() { sha256sum "$data/lager.dat" | cut -d' ' -f1; journal_count; }

# refused NAME ARGS...: the mail command fails with a message and books nothing.
refused() {
  local name=$1; shift
  local before; before=$(state)
  if "$cli" --data "$data" orders mail "$@" >"$tmp/out" 2>"$tmp/err"; then fail "$name: reported as sent"; fi
  [ -s "$tmp/err" ] || fail "$name: no message"; [ -n "${VERBOSE:-}" ] && cat "$tmp/err"; true
  [ "$(state)" = "$before" ] || fail "$name: something was booked"
}

start_server tls tls
tls_port=$port
settings "$tls_port" "$tmp/password" on

# The dry run shows the mail and books nothing.
before=$(state)
"$cli" --data "$data" orders mail lief@example.org --dry-run >"$tmp/dry"
grep -q '^Bestellmenge: 6$' "$tmp/dry" || fail "dry run: $(cat "$tmp/dry")"
[ "$(state)" = "$before" ] || fail "the dry run booked"
[ ! -s "$tmp/tls/log" ] || fail "the dry run talked to the server"

# The self-signed certificate is not trusted unless named.
refused untrusted lief@example.org
grep -qi 'certificate' "$tmp/err" || fail "untrusted: $(cat "$tmp/err")"
grep -q '^AUTH' "$tmp/tls/log" && fail "password sent over an untrusted connection"

export SSL_CERT_FILE="$tmp/cert.pem"
: >"$tmp/tls/log"
"$cli" --data "$data" orders mail lief@example.org >"$tmp/out" 2>"$tmp/err" || fail "not sent: $(cat "$tmp/err")"
[ "$(cat "$tmp/out")" = "lief@example.org" ] || fail "sent: $(cat "$tmp/out")"
[ -e "$tmp/tls/msg-1.eml" ] || fail "the server got nothing"
"$py" - "$tmp/tls/msg-1.eml" "$tmp/body" "$tmp/subject" <<'PY'
import email, sys
raw = open(sys.argv[1], "rb").read()
open(sys.argv[2], "wb").write(raw.split(b"\r\n\r\n", 1)[1])
msg = email.message_from_bytes(raw)
open(sys.argv[3], "w").write("%s|%s|%s" % (msg["From"], msg["To"], msg["Subject"]))
PY
printf 'Sehr geehrte Damen und Herren,\r\n\r\nhiermit bestellen wir folgende Artikel:\r\nArtikelbezeichnung: Mutter\r\nArtikel Nummer: A-17\r\nBestellmenge: 6\r\nEK-Preis: 2,50\r\nBestellhinweis: bitte\r\n.\r\nbis Freitag\r\n\r\nArtikelbezeichnung: Bolzen\r\nArtikel Nummer: 4002\r\nBestellmenge: 1\r\nEK-Preis: \r\n\r\nWir erbitten die Lieferung bis....\r\n\r\nMit freundlichen Grüßen\r\n' >"$tmp/want"
cmp "$tmp/body" "$tmp/want" || { diff <(od -c "$tmp/want") <(od -c "$tmp/body") | head -20; fail "body differs"; }
[ "$(cat "$tmp/subject")" = "lager@firma.de|lief@example.org|Bestellung" ] || fail "headers: $(cat "$tmp/subject")"
# STARTTLS came before the password; the EHLO carried a name.
order=$(grep -E '^(STARTTLS|AUTH|AUTHRESULT)' "$tmp/tls/log" | tr '\n' ' ')
[ "$order" = "STARTTLS AUTH AUTHRESULT True " ] || fail "server saw: $order"
grep -qE '^EHLO [A-Za-z0-9.-]+$' "$tmp/tls/log" || fail "no EHLO name: $(cat "$tmp/tls/log")"
[ "$("$cli" --data "$data" articles get M-1 "Bestellte Menge")" = "6,00" ] || fail "Mutter not on order"
[ "$("$cli" --data "$data" articles get B-1 "Bestellte Menge")" = "2,00" ] || fail "Bolzen not on order"
records=$("$cli" dbf dump "$data/bestellungen.dbf" | tail -n +2 | cut -d';' -f1-5)
[ "$records" = $'"B";"Mutter";"4001";"M-1";"6"\n"B";"Bolzen";"4002";"B-1";"1"' ] || fail "journal: $records"
# Now on order: no more proposals for that supplier.
"$cli" --data "$data" orders propose | grep -q lief@ && fail "still proposed after ordering"

# A line break in the address or in the subject never reaches the server.
refused "address with a line break" $'evil@example.org\r\nBcc: x@example.org'
refused "subject with a line break" ring@example.org
grep -q 'x@example.org' "$tmp/tls"/rcpt-*.txt && fail "the Bcc address got through"
[ ! -e "$tmp/tls/msg-3.eml" ] || fail "a refused mail was sent"

settings "$tls_port" "$tmp/wrong" on
refused "wrong password" other@example.org
grep -qi 'login\|auth' "$tmp/err" || fail "wrong password: $(cat "$tmp/err")"
grep -q 'AUTHRESULT False' "$tmp/tls/log" || fail "the wrong password was not tried"

# A server that offers no STARTTLS while it is required: refused before
# anything is said about the user or the password.
start_server plain plain
settings "$port" "$tmp/password" on
refused "no STARTTLS" other@example.org
grep -q STARTTLS "$tmp/err" || fail "no STARTTLS: $(cat "$tmp/err")"
grep -q '^AUTH' "$tmp/plain/log" && fail "AUTH sent without TLS: $(cat "$tmp/plain/log")"
grep -q '^EHLO' "$tmp/plain/log" || fail "the plain server was not asked"

# Nothing listens on a port that was just free.
dead=$("$py" -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
settings "$dead" "$tmp/password" on
refused "dead port" other@example.org
grep -qi 'connect' "$tmp/err" || fail "dead port: $(cat "$tmp/err")"
