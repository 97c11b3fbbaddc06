#!/usr/bin/env bash
# Fills seeds/ for calcfile_fuzz: the calculation-file fixtures, files with
# numbers near the tape's limits, and every form of the four markers.
# The seeds are committed; run this again after changing the fixtures.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seeds=$here/seeds
mkdir -p "$seeds"
rm -f "$seeds"/*
cp "$here"/../data/calcfiles/*.csv "$here"/../data/calcfiles/*.bin "$seeds"/

# UTF-8 lines on stdin -> CP932 with CR LF.
put() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932 >"$seeds/$1"; }

put numbers-near-limits.csv <<'T'
<Quorvin作成>,,,
<メモ>,,,
<メモ>,<命令>,<数値>,<メモ>
,　,99999999999.999999999,
,＋,100000000000,
,－,-99999999999.999999999,
,×,0.000000001,
,÷,0,
,＝,0,
,　,"1,234,567,890.5",
,＋,1e308,
,＋,-1e-308,
,＋,１２３,
,＋,123456789012345678901234567890123456789012345678901234567890,
,＋,.,
,＋,-,
,＋,NaN,
,＋,inf,
,√,-4,
,=(%),12.5,
,＋%,10,
,＋MR,,
,　MR,,
,M+,,
,M-,,
,MC,,
,MW,,
<小数の処理>,,,
最大,<FFFFFFFFF>,,
<End>,,,
T

put decimal-codes.csv <<'T'
<Quorvin作成>,,,
<メモ>,,,
<メモ>,<命令>,<数値>,<メモ>
<小数の処理>,,,
,<>,,
<End>,,,
T

put markers-plain.csv <<'T'
<メモ>,,,
<メモ>,<命令>,<数値>,<メモ>
<小数の処理>,,,
,<000000000>
<End>,,,
T

put markers-quoted.csv <<'T'
"<メモ>",,,
"<メモ>","<命令>","<数値>","<メモ>"
"<小数の処理>",,,
"","<000000000>"
"<End>",,,
T

put markers-mixed.csv <<'T'
<Quorvin作成>,,,
"<メモ>",,,
<メモ>,,,
"<メモ>","<命令>","<数値>","<メモ>"
<メモ>,<命令>,<数値>,<メモ>
"<小数の処理>",,,
<小数の処理>,,,
"標準","<00001B000>",,
"<End>",,,
<End>,,,
T

# A ">" at the very end of the file, with nothing after it.
printf '<メモ>,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n<小数の処理>,,,\r\n,<0>\r\n<End>,,,\r\nx>' \
  | iconv -f UTF-8 -t CP932 >"$seeds/greater-than-at-end.csv"
# Quotes left open and text after closing quotes.
printf '<メモ>,,,\r\n"open memo\r\n<メモ>,<命令>,<数値>,<メモ>\r\n"a"b,"c""d"e,"",\r\n,,,"\r\n<小数の処理>,,,\r\n"n"x,"<1\r\n<End>,,,\r\n' \
  | iconv -f UTF-8 -t CP932 >"$seeds/quotes.csv"

# The fixtures of earlier findings, and labels from UTF-8 and UTF-16 files
# with characters CP932 cannot write (beyond the BMP, the euro sign, U+FEFF).
cp "$here"/../data/fuzz/*.csv "$seeds"/
labels=$',　,1,\r\n,M😀,,\r\n,＝,,\r\n,😀+,5,\r\n,＋€%,,\r\n,€,5,\r\n,×\uFEFF,2,\r\n,＝,,\r\n'
body=$'<Quorvin作成>,,,\r\n<メモ>,,,\r\n😀,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n'"$labels"$'<小数の処理>,,,\r\n😀,<000000000>,,\r\n<End>,,,\r\n'
{ printf '\xEF\xBB\xBF'; printf '%s' "$body"; } >"$seeds/labels-utf8.csv"
{ printf '\xFF\xFE'; printf '%s' "$body" | iconv -f UTF-8 -t UTF-16LE; } >"$seeds/labels-utf16le.csv"
