#!/usr/bin/env bash
# Writes the calculation-file fixtures next to this script: CP932 with CR LF
# unless the name says otherwise. The files are committed; run this again only
# to change them. glibc's iconv does the encoding, so the fixtures do not come
# from the code they test.
set -euo pipefail
cd "$(dirname "$0")"

# UTF-8 lines on stdin -> file in the given encoding ("-": stdout), every line
# ending CR LF.
put() { # name [encoding]
  if [ "$1" = - ]; then
    sed 's/$/\r/' | iconv -f UTF-8 -t "${2:-CP932}"
  else
    sed 's/$/\r/' | iconv -f UTF-8 -t "${2:-CP932}" >"$1"
  fi
}

basic() {
  cat <<'T'
<Quorvin作成>,,,
<メモ>,,,
見積もり（交通費）,,,
"東京, 大阪",,,
"彼は ""はい"" と言った",,,
<メモ>,<命令>,<数値>,<メモ>
,　,1500,
交通費,＋,200,
,＝,1700,
,×,,
,MW,,
,,,支払済
,,,
"a, b",－,3,"say ""hi"""
,÷,4,
,√,1.414213562,
,=(%),12.5,
<小数の処理>,,,
標準,<00001B000>,,
<End>,,,
T
}

basic | put basic.csv
{ printf '\xEF\xBB\xBF'; basic | put - UTF-8; } >utf8-bom.csv
{ printf '\xFF\xFE'; basic | put - UTF-16LE; } >utf16le-bom.csv
{ printf '\xFE\xFF'; basic | put - UTF-16BE; } >utf16be-bom.csv

put quoted.csv <<'T'
"<Quorvin作成>",,,
"<メモ>",,,
"メモ一行目",,,
"<メモ>","<命令>","<数値>","<メモ>"
,"　","1500",
"交通費","＋","200",
"<小数の処理>",,,
"標準","<00001B000>",,
"<End>",,,
T

put quoted-markers-bare-title.csv <<'T'
<Quorvin作成>,,,
"<メモ>",,,
"<メモ>","<命令>","<数値>","<メモ>"
,"　","1500",
"<小数の処理>",,,
"標準","<00001B000>",,
"<End>",,,
T

put stray-lines.csv <<'T'
表計算ソフトで付いた行
<Quorvin作成>,,,

<メモ>,,,
メモ,,,
<メモ>,<命令>,<数値>,<メモ>
,　,1500,
<小数の処理>,,,
,<000000000>,,
ここも読まれない,,,

<End>,,,
後ろの行,,,
<メモ>,,,
T

put decimal-marker-in-memo-cell.csv <<'T'
<Quorvin作成>,,,
<メモ>,,,
<メモ>,<命令>,<数値>,<メモ>
,　,100,
<小数の処理>,,,
次の行,＋,5,
<小数の処理>,,,
標準,<00001B000>,,
<End>,,,
T

# LF only, a lone CR, and no break after the last line.
printf '<Quorvin作成>,,,\n<メモ>,,,\rメモ,,,\n<メモ>,<命令>,<数値>,<メモ>\r\n,\xe3\x80\x80,7,\n<小数の処理>,,,\r,<000000000>,,\n<End>,,,' \
  | iconv -f UTF-8 -t CP932 >mixed-breaks.csv

# 0x80 and 0xFF are no CP932 characters; 0x82 before a comma is a lead byte
# without its trail byte.
{
  printf '<Quorvin作成>,,,\r\n<メモ>,,,\r\n' | iconv -f UTF-8 -t CP932
  printf 'a\x80b\xffc,,,\r\nx\x82,,,\r\n'
  printf '<メモ>,<命令>,<数値>,<メモ>\r\n<小数の処理>,,,\r\n,<000000000>,,\r\n<End>,,,\r\n' | iconv -f UTF-8 -t CP932
} >invalid-bytes.csv

: >empty.csv
# Not text at all: a PNG signature and every byte value.
{
  printf '\x89PNG\r\n\x1a\n'
  for i in $(seq 0 255); do printf "\\x$(printf %02x "$i")"; done
} >binary.bin

put row-with-two-fields.csv <<'T'
<Quorvin作成>,,,
<メモ>,,,
<メモ>,<命令>,<数値>,<メモ>
,　,1500,
,＋
<小数の処理>,,,
標準,<00001B000>,,
<End>,,,
T

put empty-line-in-memo.csv <<'T'
<Quorvin作成>,,,
<メモ>,,,
一行目,,,

<メモ>,<命令>,<数値>,<メモ>
<小数の処理>,,,
標準,<00001B000>,,
<End>,,,
T

put empty-line-in-rows.csv <<'T'
<Quorvin作成>,,,
<メモ>,,,
<メモ>,<命令>,<数値>,<メモ>
,　,1500,

,＋,2,
<小数の処理>,,,
標準,<00001B000>,,
<End>,,,
T

put missing-decimal-record.csv <<'T'
<Quorvin作成>,,,
<メモ>,,,
<メモ>,<命令>,<数値>,<メモ>
,　,1500,
<小数の処理>,,,
<End>,,,
T

put short-decimal-record.csv <<'T'
<Quorvin作成>,,,
<メモ>,,,
<メモ>,<命令>,<数値>,<メモ>
<小数の処理>,,,
標準
<End>,,,
T

put markers-out-of-order.csv <<'T'
<Quorvin作成>,,,
<メモ>,<命令>,<数値>,<メモ>
<メモ>,,,
<小数の処理>,,,
標準,<00001B000>,,
<End>,,,
T
