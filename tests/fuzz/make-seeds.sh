#!/usr/bin/env bash
# Fills seeds/: calcfiles/ for every target that reads calculation files (the
# fixtures, files with numbers near the tape's limits, every form of the four
# markers, the fixtures of earlier findings), and a folder of hand-made seeds
# for each of the other readers. The seeds are committed; run this again after
# changing the fixtures. Inputs of findings that are no calculation files are
# committed as found-*.bin in their target's folder, which this leaves alone.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
seeds=$here/seeds/calcfiles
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

# ---- Hand-made seeds of the other targets ----------------------------------
# seed TARGET NAME: stdin becomes the seed file.
seed() {
  mkdir -p "$here/seeds/$1"
  cat >"$here/seeds/$1/$2"
}
# UTF-8 lines on stdin -> CP932 with CR LF.
cp932() { sed 's/$/\r/' | iconv -f UTF-8 -t CP932; }

# collectline_fuzz: lines as the data center splits them.
cp932 <<'T' | seed collectline_fuzz blanks-and-quotes.csv
a,b,c,d
,＋,100,
 a , b ,,c d, 
"a b","c,d","e""f",""
"a"b,"c"  d,"open
,,,
,
 ,	,
"",,"",
T
printf 'a\0b,\x01c,d\x1fe,f\x7fg\r\n"x\0y", z\r\n' | seed collectline_fuzz controls.csv

# collectfile_fuzz: files the collection takes apart differently from the
# main window: blanks outside quotes, short rows, a wide left memo, a decimal
# marker right before the end marker.
cp932 <<'T' | seed collectfile_fuzz blanks-and-short-rows.csv
<Quorvin作成>,,,
<メモ>,,,
"見積り 一",,,

<メモ>,<命令>,<数値>,<メモ>
りんご,　,"1,200",箱
"みかん 大",＋,300.5,
,＋
 , ＝ , 1500.5 , 合計 です
"a""b",×,1e3,"	"
<小数の処理>,,,
<End>,,,
T
{
  printf '<メモ>,,,\r\n<メモ>,<命令>,<数値>,<メモ>\r\n'
  printf '%0240d,　,1,\r\n' 0
  printf ',＋,2,\r\n<小数の処理>,,,\r\n会計,<00001B000>,,\r\n<End>,,,\r\n'
} | iconv -f UTF-8 -t CP932 | seed collectfile_fuzz wide-left-memo.csv

# presets_fuzz: presets files as written, hand edited, and in other encodings.
printf '\x89\xef\x8c\x76=00001B000\r\n\x90\xc5\x8d\x9e=0000002A0\r\n' | seed presets_fuzz first-and-second.dat
printf 'no equals sign\r\n=00001B000\r\n  =00001B000\r\nok=00001B000\r\n\r\n' | seed presets_fuzz hand-edits.dat
printf 'lower=00001b000\nshort=12\rlong=1234567890\r\nbad=xyz\r\nempty=\r\nx==1=2\r\nABC=1\r\nabc=2' |
  seed presets_fuzz codes-and-cases.dat
{ printf '\xEF\xBB\xBF'; printf '会計=00001B000\r\n　=000000001\r\n€=000000002\r\n\xEF\xBB\xBF=3\r\n'; } |
  seed presets_fuzz utf8-bom.dat
{ printf '\xFF\xFE'; printf '会計=00001B000\r\n😀=000000001\r\n' | iconv -f UTF-8 -t UTF-16LE; } |
  seed presets_fuzz utf16le-bom.dat

# formula_fuzz: formulas as memos hold them, and the evaluator's corners.
printf '12円×3個＋500' | seed formula_fuzz units.txt
printf '（１２．５　＋　３）＊２／４－１＝' | seed formula_fuzz full-width.txt
printf '1,000+250=\t10÷4 100\xe2\x88\x9230' | seed formula_fuzz signs.txt
printf '2*-3+2--3-(5)*.5+5./7/(2-2)' | seed formula_fuzz corners.txt
printf '100000000000/1000-10000000000+100000000000.5' | seed formula_fuzz limits.txt
{ printf '%0.s(' {1..200}; printf '1'; printf '%0.s)' {1..200}; } | seed formula_fuzz deep.txt
{ printf '%0.s9' {1..5000}; printf '*0'; } | seed formula_fuzz long-number.txt

# paste_fuzz: two bytes for the place (column, range, typing; row and range
# size), then the clipboard's text.
{ printf '\x01\x00'; printf '1,200\r\n-300\nabc\n'; } | seed paste_fuzz numbers-at-calc-cell.txt
{ printf '\x00\x01'; printf 'apple\tpear\tplum\textra\r\nsecond line\r\n'; } | seed paste_fuzz tabs-from-left-memo.txt
{ printf '\x04\x48'; printf 'a\t10\tx\nb\t20\tx\nc\t30\tx\nd\t40\tx\ne\t50\tx\n'; } | seed paste_fuzz into-a-range.txt
{ printf '\x09\x01'; printf '８\r９\r\r１２３４５６７８９０１２３\n－.5\n.\n-\n1.2.3\n'; } | seed paste_fuzz over-typing.txt
# UTF-16 LE: x NUL y CR LF, a lone surrogate, z.
printf '\x02\x02\xFF\xFEx\0\0\0y\0\r\0\n\0\x00\xD8z\0' |
  seed paste_fuzz utf16.txt

# printlayout_fuzz: twelve bytes for the paper and the options (see the
# target), then the tape: "#" lines for the memo pane, rows as
# left<TAB>command<TAB>number<TAB>right.
tape=$'#見積り\n#\nりんご\t　\t1200\t箱\n\t＋\t300.5\t\n\t×\t3\t\n\t÷\t0\t\n\t＝\t\t合計\n\tM+\t\t\n\t√\t-4\t\n\t＋5%\t\t\n'
{ printf '\x00\x00\x00\x1F\xFA\x00\xFA\x00\x00\x00\x00\x00'; printf '%s' "$tape"; } | seed printlayout_fuzz a4-every-column.txt
{ printf '\x03\x10\x20\xF3\x10\x00\x05\x00\x40\x02\x80\x02'; printf '%s' "$tape"; } | seed printlayout_fuzz small-paper-large-font.txt
{ printf '\x02\x00\x00\x0A\x00\x00\x00\x00\x00\x00\x00\x00'; printf '%s' "$tape"; } | seed printlayout_fuzz start-refused.txt
{ printf '\x01\x05\x96\x0E\xFA\x00\xFA\x00\x00\x00\x00\x00'; for i in $(seq 1 300); do printf '%d\t＋\t%d\tr\n' "$i" "$i"; done; } |
  seed printlayout_fuzz many-rows.txt
