#!/usr/bin/env bash
# Makes sure a CUPS scheduler runs with PDF printer queues for the print
# tests: starts cupsd when it is not running (there is no service manager
# in CI), points cups-pdf at one known output folder and adds two queues:
# the one every print test may use, and one that the end-to-end print test
# alone uses and changes (its default paper, whether it takes jobs).
# Idempotent and bounded in time. Prints the queue names and the output
# folder as shell assignments (VELMORA_TEST_PRINTER=...,
# VELMORA_TEST_LETTER_PRINTER=..., VELMORA_CUPS_PDF_DIR=...) on success;
# exits non-zero when CUPS cannot be made ready.
set -uo pipefail

queue=${VELMORA_TEST_PRINTER:-VelmoraPDF}
letter_queue=${VELMORA_TEST_LETTER_PRINTER:-VelmoraLetter}
out_dir=${VELMORA_CUPS_PDF_DIR:-/var/spool/cups-pdf/velmora}
conf=/etc/cups/cups-pdf.conf

say() { echo "cups-pdf-queue: $*" >&2; }

command -v cupsd >/dev/null && command -v lpadmin >/dev/null && command -v lpstat >/dev/null || {
  say "CUPS is not installed"
  exit 1
}
sudo_cmd=()
[[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo -n)

scheduler_running() { timeout 5 lpstat -r 2>/dev/null | grep -q "is running"; }

# cups-pdf writes every job, named or anonymous, into the one folder.
if [[ -f $conf ]] && ! grep -q "^Out $out_dir\$" "$conf"; then
  "${sudo_cmd[@]}" sed -i -e '/^Out /d' -e '/^AnonDirName /d' "$conf"
  printf 'Out %s\nAnonDirName %s\n' "$out_dir" "$out_dir" | "${sudo_cmd[@]}" tee -a "$conf" >/dev/null
fi
"${sudo_cmd[@]}" mkdir -p "$out_dir"
"${sudo_cmd[@]}" chmod 1777 "$out_dir"

if ! scheduler_running; then
  say "starting cupsd"
  "${sudo_cmd[@]}" timeout 10 cupsd || say "cupsd did not start"
  for _ in $(seq 1 50); do
    scheduler_running && break
    sleep 0.2
  done
fi
scheduler_running || {
  say "the CUPS scheduler is not running"
  exit 1
}

ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[[ -f $ppd ]] || ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_noopt.ppd
for name in "$queue" "$letter_queue"; do
  if ! timeout 5 lpstat -p "$name" >/dev/null 2>&1; then
    [[ -f $ppd ]] || {
      say "the cups-pdf printer driver is not installed"
      exit 1
    }
    say "adding the queue $name"
    "${sudo_cmd[@]}" timeout 20 lpadmin -p "$name" -E -v cups-pdf:/ -P "$ppd" || {
      say "lpadmin failed"
      exit 1
    }
  fi
  # A queue left stopped or rejecting by an earlier failure takes jobs again.
  "${sudo_cmd[@]}" timeout 5 cupsenable "$name" 2>/dev/null || true
  "${sudo_cmd[@]}" timeout 5 cupsaccept "$name" 2>/dev/null || true
done

echo "VELMORA_TEST_PRINTER=$queue"
echo "VELMORA_TEST_LETTER_PRINTER=$letter_queue"
echo "VELMORA_CUPS_PDF_DIR=$out_dir"
