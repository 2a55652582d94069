#!/usr/bin/env bash
# Builds the folder of the demo's vendor service (zk_vendor --root VENDOR_DIR):
#   demo/build_vendor.sh BIN_DIR COMPANY_DB VENDOR_DIR [NEW_PROGRAM KEY_FILE VERSION]
# The menu set is the company's menu (read back as the client reads it, so its rows count
# as unchanged) plus one new item, 32 "库存预警", with its form; its version is 2 (the
# demo company has 1). With the last three arguments the service also offers NEW_PROGRAM
# as version VERSION, signed with KEY_FILE (made with zk_vendor keygen when missing).
set -euo pipefail
BIN=$(cd "$1" && pwd)
DB=$2
VENDOR=$(mkdir -p "$3" && cd "$3" && pwd)
DEMO=$(cd "$(dirname "$0")" && pwd)
admin() { "$BIN/zk_admin" --db "Provider=SQLite;Data Source=$DB" "$@"; }
# Text files of the menu set are read in code page 936 by the client.
gbk() { iconv -f UTF-8 -t GB18030; }

rm -rf "$VENDOR/menu" "$VENDOR/files" "$VENDOR/help"
mkdir -p "$VENDOR/menu" "$VENDOR/files"
# The help pages the forms' web look-ups read (help/help.aspx?s=NAME gives help/NAME.html).
cp -R "$DEMO/vendor/help" "$VENDOR/help"
"$BIN/zk_admin" form lint "$DEMO/vendor/stock_alert.xml"
{
  admin query "SELECT uid_0,level_0,leaf_0,order_0,pUid_0,name_0,update_user_uid_0,update_time_0 FROM c_menu_dh ORDER BY uid_0" |
    tail -n +2 | tr '\t' ','
  echo "32,1,1,34,3,库存预警,1,2026-12-01 09:00:00"
} | sed 's/$/\r/' | gbk >"$VENDOR/menu/dh_menu.txt"
admin query "SELECT uid_0,menu_uid_0,button_id_0,value_0 FROM c_menu_button ORDER BY uid_0" |
  tail -n +2 | tr '\t' ',' | sed 's/$/\r/' | gbk >"$VENDOR/menu/menu_button.txt"
# Both users may use the new item.
printf "UPDATE c_user SET auth_0=auth_0+',32' WHERE id_0 IN ('admin','zhang')\r\n" | gbk >"$VENDOR/menu/up_sql.txt"
printf -- "-- nothing to clear\r\n" >"$VENDOR/menu/clear_sql.txt"
admin form encode "$DEMO/vendor/stock_alert.xml" "$VENDOR/menu/32_form.dll" >/dev/null
echo 2 >"$VENDOR/menu/version.txt"
printf "[DLL]\r\n" >"$VENDOR/files/dll_info.ini"

if [ $# -ge 6 ]; then
  program=$4 key=$5 version=$6
  [ -f "$key" ] || "$BIN/zk_vendor" keygen --key "$key" >/dev/null
  cp "$program" "$VENDOR/files/Zk_ERP.exe"
  cp "$BIN/zk_up" "$VENDOR/files/zk_up.exe"
  "$BIN/zk_vendor" sign "$VENDOR/files/Zk_ERP.exe" --key "$key" >/dev/null
  "$BIN/zk_vendor" sign "$VENDOR/files/zk_up.exe" --key "$key" >/dev/null
  echo "$version" >"$VENDOR/version.txt"
else
  rm -f "$VENDOR/version.txt"
fi
echo "$VENDOR"
