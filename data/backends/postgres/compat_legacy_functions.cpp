// The zk_compat schema's functions of the legacy dialects that form authors call (beside the
// translator's helpers in compat_schema.cpp): Jet's conversions, texts, dates, Format's
// helpers, T-SQL's string and date functions, First and Last. Each mirrors its SQLite twin in
// data/backends/sqlite/ so that both engines give the same results.
#include "data/backends/postgres/compat_statements.h"

namespace zk {

namespace {

// Each entry is one CREATE OR REPLACE statement, so running the list again redefines the functions
// in place. An entry that calls another comes after it: PostgreSQL checks SQL-language bodies at
// creation by default, and CREATE AGGREGATE needs its step function, so reordering can break
// creation. Worked cases: zk_round_even(2.5, 0) finds a gap of 0.5 above an even 2 and gives 2,
// while 3.5 falls to round and gives 4. hex(-1) adds 65536 and gives FFFF. DateSerial(24, 14, 0)
// reads the year as 2024, adds 13 months to reach 2025-02-01, then goes back one day to
// 2025-01-31.
const char* const kStatements[] = {
    // ---- values the translator and Format rely on ----------------------------------------

    // A statement the translator refused: its message, raised when the statement runs.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_refuse(message text) RETURNS text
LANGUAGE plpgsql IMMUTABLE AS $$ BEGIN RAISE EXCEPTION '%', message; END $$)sql",

    // A value as a number: numbers as they are (doubles with their 15 digits), texts when they
    // are numbers (NULL otherwise), dates as days since the legacy zero day 1899-12-30.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_num(x numeric) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT x $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_num(x double precision) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT x::numeric $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_num(b boolean) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT CASE WHEN b THEN -1 WHEN NOT b THEN 0 END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_num(d timestamp) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$
    SELECT (extract(epoch FROM d - timestamp '1899-12-30') / 86400)::double precision::numeric $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_num(d date) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT (d - date '1899-12-30')::numeric $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_num(t text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v text COLLATE "C" := lower(btrim(t COLLATE "C"));
BEGIN
    IF v IS NULL OR v = '' OR v ~ '[a-df-z]' THEN
        RETURN CASE v WHEN 'true' THEN -1 WHEN 'false' THEN 0 END;
    END IF;
    RETURN v::numeric;
EXCEPTION WHEN others THEN
    RETURN NULL;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_num_text(x numeric) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT trim_scale(x)::text $$)sql",

    // A value as a date and time: texts read as dates (or, being numbers, as days since the
    // legacy zero day), times on the zero day.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_ts(d timestamp) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT d $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_ts(d date) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT d::timestamp $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_ts(t time) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT timestamp '1899-12-30' + t $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_ts(x numeric) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$
    SELECT timestamp '1899-12-30' + make_interval(secs => round(x * 86400)) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_ts(x double precision) RETURNS timestamp
LANGUAGE sql IMMUTABLE AS $$ SELECT zk_compat.zk_ts(x::numeric) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_ts(t text) RETURNS timestamp
LANGUAGE sql STABLE AS $$
    SELECT COALESCE(zk_compat.zk_to_timestamp(t), zk_compat.zk_ts(zk_compat.zk_num(t))) $$)sql",

    // A condition of its own (WHERE flag_0): numbers are true unless zero, texts by their words.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_true(b boolean) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT b $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_true(x double precision) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT x <> 0 $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_true(x numeric) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT x <> 0 $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_true(t text) RETURNS boolean
LANGUAGE sql IMMUTABLE AS $$ SELECT zk_compat.zk_num(t) <> 0 $$)sql",

    // Two dates differ by days in the legacy dialects (an interval here); other differences
    // pass as they are.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_days(i interval) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$ SELECT extract(epoch FROM i)::double precision / 86400 $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_days(x anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE AS $$ SELECT x $$)sql",

    // Jet's '\': both operands rounded (half to even), the quotient cut toward zero.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_intdiv(a double precision, b double precision) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF round(b) = 0 THEN
        RAISE EXCEPTION '除数为零';
    END IF;
    RETURN trunc(round(a) / round(b))::bigint;
END $$)sql",

    // Rounding half to even (Jet's Round, CInt, CCur); T-SQL's ROUND(x, d, 1) cuts.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_round_even(x numeric, d integer) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN abs(x * 10::numeric ^ d - trunc(x * 10::numeric ^ d)) = 0.5
                     AND mod(trunc(x * 10::numeric ^ d), 2) = 0
                THEN trunc(x * 10::numeric ^ d) / 10::numeric ^ d
                ELSE round(x, d) END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_round(x numeric, d integer DEFAULT 0, f integer DEFAULT 0) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN f <> 0 THEN trunc(x, d) ELSE zk_compat.zk_round_even(x, d) END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_round(x double precision, d double precision DEFAULT 0, f double precision DEFAULT 0) RETURNS numeric
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT zk_compat.zk_round(x::numeric, d::integer, f::integer) $$)sql",

    // Format's helpers: General Date, and the scientific layout 0.00E+00.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_general_date(d timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN d::date = date '1899-12-30' AND d::time <> time '00:00' THEN to_char(d, 'FMHH24:MI:SS')
                WHEN d::time = time '00:00' THEN to_char(d, 'FMYYYY/FMMM/FMDD')
                ELSE to_char(d, 'FMYYYY/FMMM/FMDD FMHH24:MI:SS') END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_format_sci(x numeric, ip integer, dp integer, ez integer, e text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    places integer := greatest(ip, 1);
    ex integer := 0;
    m numeric := abs(x);
BEGIN
    IF m <> 0 THEN
        ex := floor(log(m))::integer - (places - 1);
        m := round(abs(x) / 10::numeric ^ ex, dp);
        IF m >= 10::numeric ^ places THEN
            ex := ex + 1;
            m := round(abs(x) / 10::numeric ^ ex, dp);
        END IF;
    END IF;
    RETURN to_char(m, 'FM' || repeat('9', places - 1) || '0' || CASE WHEN dp > 0 THEN '.' || repeat('0', dp) ELSE '' END)
        || left(e, 1) || CASE WHEN ex < 0 THEN '-' WHEN substr(e, 2, 1) = '+' THEN '+' ELSE '' END
        || lpad(abs(ex)::text, greatest(ez, 1), '0');
END $$)sql",

    // ---- conversions ---------------------------------------------------------------------

    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_convert_number(t text, fn text) RETURNS numeric
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    n numeric := zk_compat.zk_num(t);
BEGIN
    IF t IS NOT NULL AND n IS NULL THEN
        RAISE EXCEPTION '%：''%'' 不是数字', fn, t;
    END IF;
    RETURN n;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_whole(n numeric, low bigint, high bigint) RETURNS bigint
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    v numeric := zk_compat.zk_round_even(n, 0);
BEGIN
    IF v < low OR v > high THEN
        RAISE EXCEPTION '溢出：% 超出取值范围', zk_compat.zk_num_text(n);
    END IF;
    RETURN v;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.cbool(t text) RETURNS integer
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN zk_compat.zk_convert_number(t, 'CBool') <> 0 THEN 1 WHEN t IS NOT NULL THEN 0 END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.cbyte(t text) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT zk_compat.zk_whole(zk_compat.zk_convert_number(t, 'CByte'), 0, 255) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.cint(t text) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$ SELECT zk_compat.zk_whole(zk_compat.zk_convert_number(t, 'CInt'), -32768, 32767) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.clng(t text) RETURNS bigint
LANGUAGE sql IMMUTABLE AS $$
    SELECT zk_compat.zk_whole(zk_compat.zk_convert_number(t, 'CLng'), -2147483648, 2147483647) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.ccur(t text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT zk_compat.zk_round_even(zk_compat.zk_convert_number(t, 'CCur'), 4) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.cdec(t text) RETURNS numeric
LANGUAGE sql IMMUTABLE AS $$ SELECT zk_compat.zk_convert_number(t, 'CDec') $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.cdbl(t text) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$ SELECT zk_compat.zk_convert_number(t, 'CDbl')::double precision $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.csng(t text) RETURNS double precision
LANGUAGE sql IMMUTABLE AS $$ SELECT zk_compat.zk_convert_number(t, 'CSng')::real::text::double precision $$)sql",
    // A text read as a date for a conversion: "不是日期" when it is none.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_date_arg(t text, fn text) RETURNS timestamp
LANGUAGE plpgsql STABLE AS $$
DECLARE
    d timestamp := zk_compat.zk_ts(t);
BEGIN
    IF t IS NOT NULL AND d IS NULL THEN
        RAISE EXCEPTION '%：''%'' 不是日期', fn, t;
    END IF;
    RETURN d;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.cdate(t text) RETURNS timestamp
LANGUAGE sql STABLE AS $$ SELECT zk_compat.zk_date_arg(t, 'CDate') $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.isnumeric(t text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
    v text COLLATE "C" := lower(btrim(t COLLATE "C"));
BEGIN
    IF v IS NULL OR v !~ '^[+-]?([0-9]+\.?[0-9]*|\.[0-9]+)(e[+-]?[0-9]+)?$' THEN
        RETURN 0;
    END IF;
    RETURN 1;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.isdate(t text) RETURNS integer
LANGUAGE sql STABLE AS $$ SELECT CASE WHEN zk_compat.zk_to_timestamp(t) IS NULL THEN 0 ELSE 1 END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.hex(x double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    v bigint := zk_compat.zk_round_even(x::numeric, 0);
BEGIN
    IF v < -2147483648 OR v > 4294967295 THEN
        RAISE EXCEPTION '溢出：% 超出取值范围', x;
    END IF;
    IF v < 0 THEN
        v := v + CASE WHEN v >= -32768 THEN 65536 ELSE 4294967296 END;
    END IF;
    RETURN upper(to_hex(v));
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.oct(x double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    v bigint := zk_compat.zk_round_even(x::numeric, 0);
    r text := '';
BEGIN
    IF v < -2147483648 OR v > 4294967295 THEN
        RAISE EXCEPTION '溢出：% 超出取值范围', x;
    END IF;
    IF v < 0 THEN
        v := v + CASE WHEN v >= -32768 THEN 65536 ELSE 4294967296 END;
    END IF;
    LOOP
        r := (v % 8)::text || r;
        v := v / 8;
        EXIT WHEN v = 0;
    END LOOP;
    RETURN r;
END $$)sql",
    // Jet Str: a blank before a number that is not negative. T-SQL STR(x, length[, decimals]):
    // right-aligned, "*" when it does not fit.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.str(x double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN x < 0 THEN '' ELSE ' ' END || zk_compat.zk_num_text(x::numeric) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.str(x double precision, len double precision, places double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    l integer := len;
    d integer := least(greatest(places, 0), 16);
    t text;
BEGIN
    IF l <= 0 THEN
        RETURN NULL;
    END IF;
    t := to_char(round(x::numeric, d), 'FM' || repeat('9', 30) || '0' || CASE WHEN d > 0 THEN '.' || repeat('0', d) ELSE '' END);
    IF length(t) > l THEN
        RETURN repeat('*', l);
    END IF;
    RETURN lpad(t, l);
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.str(x double precision, len double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT zk_compat.str(x, len, 0) $$)sql",

    // ---- texts ---------------------------------------------------------------------------

    // Asc: the code in code page 936 (a double-byte code as a negative 16-bit number).
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_asc(s text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    c text := left(s, 1);
    b bytea;
BEGIN
    IF length(c) = 0 THEN
        RAISE EXCEPTION 'Asc 的参数不能是空文本';
    END IF;
    b := convert_to(c, 'GB18030');
    IF length(b) = 1 THEN
        RETURN get_byte(b, 0);
    ELSIF length(b) = 2 THEN
        RETURN get_byte(b, 0) * 256 + get_byte(b, 1) - 65536;
    END IF;
    RETURN ascii(c);
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_chr(n double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    code bigint := round(n::numeric);
    unit integer := (code & 65535)::integer;
BEGIN
    IF code >= 0 AND code < 128 THEN
        RETURN chr(code::integer);
    END IF;
    IF code >= -32768 AND code <= 65535 AND unit >= 33088 THEN
        BEGIN
            RETURN convert_from(decode(lpad(to_hex(unit), 4, '0'), 'hex'), 'GB18030');
        EXCEPTION WHEN others THEN
            NULL;
        END;
    END IF;
    RAISE EXCEPTION 'Chr 的参数无效: %', n;
END $$)sql",
    // T-SQL CHAR: 0-127; a lone byte of a double-byte character is none.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_char(n double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT CASE WHEN n >= 0 AND n < 128 THEN chr(trunc(n)::integer) END $$)sql",
    // T-SQL ASCII: the first byte of the first character in code page 936.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_ascii(s text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    b bytea;
BEGIN
    IF length(s) = 0 THEN
        RETURN NULL;
    END IF;
    b := convert_to(left(s, 1), 'GB18030');
    RETURN CASE WHEN length(b) <= 2 THEN get_byte(b, 0) END;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.instrrev(s text, sought text, start double precision DEFAULT -1) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    st integer := trunc(start);
    p integer;
BEGIN
    IF st = 0 OR st < -1 THEN
        RAISE EXCEPTION 'InStrRev 的起始位置无效';
    END IF;
    IF st = -1 THEN
        st := length(s);
    ELSIF st > length(s) THEN
        RETURN 0;
    END IF;
    IF st = 0 THEN
        RETURN 0;
    END IF;
    IF length(sought) = 0 THEN
        RETURN st;
    END IF;
    p := strpos(reverse(lower(left(s, st))) COLLATE "C", reverse(lower(sought)));
    RETURN CASE WHEN p = 0 THEN 0 ELSE st - p - length(sought) + 2 END;
END $$)sql",
    // Replace ignoring case, as both legacy engines compare texts.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_replace(s text, sought text, replacement text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    result text COLLATE "C" := '';
    rest text COLLATE "C" := s COLLATE "C";
    wanted text COLLATE "C" := lower(sought) COLLATE "C";
    p integer;
BEGIN
    IF length(sought) = 0 THEN
        RETURN s;
    END IF;
    LOOP
        p := strpos(lower(rest) COLLATE "C", wanted);
        EXIT WHEN p = 0;
        result := result || left(rest, p - 1) || replacement;
        rest := substr(rest, p + length(sought));
    END LOOP;
    RETURN result || rest;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.space(n double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF n < 0 OR n > 100000000 THEN
        RAISE EXCEPTION 'Space：长度 ''%'' 无效', n;
    END IF;
    RETURN repeat(' ', n::integer);
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.string(n double precision, c text) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF n < 0 OR n > 100000000 THEN
        RAISE EXCEPTION 'String：长度 ''%'' 无效', n;
    END IF;
    IF length(c) = 0 THEN
        RAISE EXCEPTION 'String 的字符参数不能是空文本';
    END IF;
    RETURN repeat(left(c, 1), n::integer);
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.string(n double precision, code double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT zk_compat.string(n, chr((round(code::numeric)::bigint & 65535)::integer)) $$)sql",
    // StrComp(a, b[, compare]): compare 0 is binary, else the legacy text order.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.strcomp(a text, b text, compare double precision DEFAULT 1) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN compare = 0
                THEN CASE WHEN a COLLATE "C" < b THEN -1 WHEN a COLLATE "C" > b THEN 1 ELSE 0 END
                ELSE CASE WHEN a COLLATE zk_compat.zk_legacy < b THEN -1
                          WHEN a COLLATE zk_compat.zk_legacy > b THEN 1 ELSE 0 END END $$)sql",
    // StrConv(text, mode): 1 upper, 2 lower, 3 first letters upper, 4 wide, 8 narrow.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.strconv(s text, mode double precision) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    m integer := mode;
    r text COLLATE "C" := s COLLATE "C";
    word text COLLATE "C" := '';
    c text COLLATE "C";
    start boolean := true;
BEGIN
    IF m < 0 OR (m & ~15) <> 0 OR (m & 12) = 12 THEN
        RAISE EXCEPTION 'StrConv 的转换方式 % 不受支持', m;
    END IF;
    IF m & 3 = 1 THEN
        r := upper(s);
    ELSIF m & 3 = 2 THEN
        r := lower(s);
    ELSIF m & 3 = 3 THEN
        FOR i IN 1 .. length(s) LOOP
            c := substr(s, i, 1);
            word := word || CASE WHEN start THEN upper(c) ELSE lower(c) END;
            start := c COLLATE "C" IN (' ', E'\t', E'\n', E'\r', '　');
        END LOOP;
        r := word;
    END IF;
    IF m & 4 = 4 THEN
        r := translate(r COLLATE "C", ' !"#$%&''()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~', '　！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～');
    ELSIF m & 8 = 8 THEN
        r := translate(r COLLATE "C", '　！＂＃＄％＆＇（）＊＋，－．／０１２３４５６７８９：；＜＝＞？＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［＼］＾＿｀ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～', ' !"#$%&''()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\]^_`abcdefghijklmnopqrstuvwxyz{|}~');
    END IF;
    RETURN r;
END $$)sql",
    // T-SQL DATALENGTH: the bytes in code page 936.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.datalength(s text) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT octet_length(convert_to(s, 'GB18030')) $$)sql",
    // T-SQL PATINDEX(pattern, text): where a LIKE pattern first matches, ignoring case.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.patindex(pattern text, s text) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    p text COLLATE "C" := pattern COLLATE "C";
    anywhere boolean := left(p, 1) = '%';
    open_end boolean;
    re text COLLATE "C" := '';
    c text COLLATE "C";
    close_at integer;
    i integer := 1;
BEGIN
    p := ltrim(p, '%');
    open_end := right(p, 1) = '%';
    p := rtrim(p, '%');
    WHILE i <= length(p) LOOP
        c := substr(p, i, 1);
        IF c = '%' THEN
            re := re || '.*';
        ELSIF c = '_' THEN
            re := re || '.';
        ELSIF c = '[' AND strpos(substr(p, i + 1), ']') > 0 THEN
            close_at := strpos(substr(p, i + 1), ']');
            re := re || '[' || replace(substr(p, i + 1, close_at - 1), '\', '\\') || ']';
            i := i + close_at;
        ELSIF c IN ('.', '^', '$', '*', '+', '?', '(', ')', '[', ']', '{', '}', '|', '\') THEN
            re := re || '\' || c;
        ELSE
            re := re || c;
        END IF;
        i := i + 1;
    END LOOP;
    IF NOT anywhere THEN
        re := '^' || re;
    END IF;
    IF NOT open_end THEN
        re := re || '$';
    END IF;
    RETURN regexp_instr(s COLLATE zk_compat.zk_search, re, 1, 1, 0, 'i');
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.quotename(s text, q text DEFAULT '[') RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE WHEN length(s) > 128 THEN NULL
                WHEN q COLLATE "C" IN ('[', ']') THEN '[' || replace(s COLLATE "C", ']', ']]') || ']'
                WHEN q COLLATE "C" IN ('"', '''', '`') THEN q || replace(s COLLATE "C", q, q || q) || q END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.stuff(s text, start double precision, len double precision, ins text) RETURNS text
LANGUAGE sql IMMUTABLE AS $$
    SELECT CASE WHEN trunc(start) < 1 OR trunc(start) > length(s) OR trunc(len) < 0 THEN NULL
                ELSE left(s, trunc(start)::integer - 1) || COALESCE(ins, '')
                     || substr(s, (trunc(start) + trunc(len))::integer) END $$)sql",

    // ---- dates ---------------------------------------------------------------------------

    R"sql(CREATE OR REPLACE FUNCTION zk_compat.hour(d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(hour FROM d)::integer $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.minute(d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(minute FROM d)::integer $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.second(d timestamp) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT floor(extract(second FROM d))::integer $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.hour(t time) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(hour FROM t)::integer $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.minute(t time) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT extract(minute FROM t)::integer $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.second(t time) RETURNS integer
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT floor(extract(second FROM t))::integer $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.hour(t text) RETURNS integer
LANGUAGE sql STABLE STRICT AS $$ SELECT zk_compat.hour(zk_compat.zk_to_timestamp(t)) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.minute(t text) RETURNS integer
LANGUAGE sql STABLE STRICT AS $$ SELECT zk_compat.minute(zk_compat.zk_to_timestamp(t)) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.second(t text) RETURNS integer
LANGUAGE sql STABLE STRICT AS $$ SELECT zk_compat.second(zk_compat.zk_to_timestamp(t)) $$)sql",
    // Weekday(date[, first day]): 1 for the first day of the week (Sunday unless given).
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.weekday(d timestamp, first double precision DEFAULT 1) RETURNS integer
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    f integer := CASE WHEN first = 0 THEN 1 ELSE first END;
BEGIN
    IF f < 1 OR f > 7 THEN
        RAISE EXCEPTION 'Weekday 的一周首日 % 无效', first;
    END IF;
    RETURN (extract(dow FROM d)::integer - (f - 1) + 7) % 7 + 1;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.weekday(t text, first double precision DEFAULT 1) RETURNS integer
LANGUAGE sql STABLE STRICT AS $$ SELECT zk_compat.weekday(zk_compat.zk_to_timestamp(t), first) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.weekdayname(n double precision, abbreviate double precision DEFAULT 0, first double precision DEFAULT 1) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    f integer := CASE WHEN first = 0 THEN 1 ELSE first END;
BEGIN
    IF n < 1 OR n >= 8 OR f < 1 OR f > 7 THEN
        RAISE EXCEPTION 'WeekdayName 的参数无效';
    END IF;
    RETURN (CASE WHEN abbreviate <> 0 THEN ARRAY['周日','周一','周二','周三','周四','周五','周六']
                 ELSE ARRAY['星期日','星期一','星期二','星期三','星期四','星期五','星期六'] END)[(trunc(n)::integer - 1 + f - 1) % 7 + 1];
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.monthname(n double precision, abbreviate double precision DEFAULT 0) RETURNS text
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    IF n < 1 OR n >= 13 THEN
        RAISE EXCEPTION 'MonthName 的月份 % 无效', n;
    END IF;
    IF abbreviate <> 0 THEN
        RETURN trunc(n)::integer || '月';
    END IF;
    RETURN (ARRAY['一月','二月','三月','四月','五月','六月','七月','八月','九月','十月','十一月','十二月'])[trunc(n)::integer];
END $$)sql",
    // DateSerial: months and days beyond their range carry over; two-digit years as the
    // legacy engines read them.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.dateserial(y double precision, m double precision, d double precision) RETURNS date
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
DECLARE
    full_year integer;
    result date;
BEGIN
    IF abs(y) > 9999 OR abs(m) > 120000 OR abs(d) > 4000000 THEN
        RAISE EXCEPTION 'DateSerial 的参数无效';
    END IF;
    full_year := round(y);
    IF full_year >= 0 AND full_year < 30 THEN
        full_year := full_year + 2000;
    ELSIF full_year >= 30 AND full_year < 100 THEN
        full_year := full_year + 1900;
    END IF;
    result := (make_date(full_year, 1, 1) + make_interval(months => round(m)::integer - 1))::date + (round(d)::integer - 1);
    IF extract(year FROM result) < 100 OR extract(year FROM result) > 9999 THEN
        RAISE EXCEPTION 'DateSerial 的结果超出日期范围';
    END IF;
    RETURN result;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.datefromparts(y double precision, m double precision, d double precision) RETURNS date
LANGUAGE plpgsql IMMUTABLE STRICT AS $$
BEGIN
    RETURN make_date(trunc(y)::integer, trunc(m)::integer, trunc(d)::integer);
EXCEPTION WHEN others THEN
    RAISE EXCEPTION 'DATEFROMPARTS 的参数不是有效日期';
END $$)sql",
    // TimeSerial: a time of day; what passes midnight wraps around.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.timeserial(h double precision, m double precision, s double precision) RETURNS time
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT time '00:00' + make_interval(secs => ((round(h)::bigint * 3600 + round(m)::bigint * 60 + round(s)::bigint) % 86400 + 86400) % 86400) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.datevalue(t text) RETURNS date
LANGUAGE sql STABLE STRICT AS $$ SELECT zk_compat.zk_date_arg(t, 'DateValue')::date $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.timevalue(t text) RETURNS time
LANGUAGE sql STABLE STRICT AS $$ SELECT zk_compat.zk_date_arg(t, 'TimeValue')::time $$)sql",
    // T-SQL DATENAME in Simplified Chinese: months as two digits, weekdays as 星期X.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.datename(p text, d timestamp) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT CASE zk_compat.zk_interval(p)
        WHEN 'month' THEN to_char(d, 'MM')
        WHEN 'weekday' THEN (ARRAY['星期日','星期一','星期二','星期三','星期四','星期五','星期六'])[extract(dow FROM d)::integer + 1]
        WHEN 'w' THEN (ARRAY['星期日','星期一','星期二','星期三','星期四','星期五','星期六'])[extract(dow FROM d)::integer + 1]
        ELSE zk_compat.datepart(p, d)::text END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.datename(p text, t text) RETURNS text
LANGUAGE sql STABLE STRICT AS $$ SELECT zk_compat.datename(p, zk_compat.zk_to_timestamp(t)) $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.eomonth(d timestamp, months double precision DEFAULT 0) RETURNS date
LANGUAGE sql IMMUTABLE STRICT AS $$
    SELECT (date_trunc('month', d + make_interval(months => trunc(months)::integer)) + interval '1 month - 1 day')::date $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.eomonth(t text, months double precision DEFAULT 0) RETURNS date
LANGUAGE sql STABLE STRICT AS $$ SELECT zk_compat.eomonth(zk_compat.zk_to_timestamp(t), months) $$)sql",

    // ---- the database and aggregates -----------------------------------------------------

    // OBJECT_ID(name): a number for a table or view that exists (temporary ones included),
    // NULL otherwise.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.object_id(name text, kind text DEFAULT NULL) RETURNS integer
LANGUAGE plpgsql STABLE AS $$
DECLARE
    n text COLLATE "C" := regexp_replace(name COLLATE "C", '^tempdb\.[a-z_]*\.', '', 'i');
BEGIN
    IF n IS NULL THEN
        RETURN NULL;
    END IF;
    n := regexp_replace(n, '^(dbo\.|\[dbo\]\.)', '', 'i');
    IF n ~ '^\[.*\]$' THEN
        n := substr(n, 2, length(n) - 2);
    END IF;
    IF left(n, 1) = '#' THEN
        n := quote_ident(n);
    END IF;
    RETURN to_regclass(n)::oid::integer;
EXCEPTION WHEN others THEN
    RETURN NULL;
END $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_first_step(a anyelement, b anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT a $$)sql",
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.zk_last_step(a anyelement, b anyelement) RETURNS anyelement
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT b $$)sql",
    R"sql(CREATE OR REPLACE AGGREGATE zk_compat.first(anyelement) (SFUNC = zk_compat.zk_first_step, STYPE = anyelement))sql",
    R"sql(CREATE OR REPLACE AGGREGATE zk_compat.last(anyelement) (SFUNC = zk_compat.zk_last_step, STYPE = anyelement))sql",
    // T-SQL REPLICATE: a negative count gives NULL.
    R"sql(CREATE OR REPLACE FUNCTION zk_compat.replicate(s text, n double precision) RETURNS text
LANGUAGE sql IMMUTABLE STRICT AS $$ SELECT CASE WHEN n >= 0 THEN repeat(s, n::integer) END $$)sql",

};

} // namespace

// The span views the static array, so it stays valid for the whole run and needs no copy. More
// traced cases: zk_format_sci(12345, 1, 2, 2, 'E+') finds exponent 4 and mantissa 1.23, giving
// 1.23E+04. 9.999 rounds to 10.00, which raises the exponent and gives 1.00E+01.
// InStrRev('abcabc', 'bc') reverses both texts, finds 'cb' at 1 and returns 6 - 1 - 2 + 2 = 5.
// TimeSerial(-1, 0, 0) takes -3600 mod 86400, adds a day and gives 23:00.
std::span<const char* const> CompatLegacyFunctionStatements()
{
    // Further traces: zk_num(' 1E3 ') trims and lowers the text to '1e3', which has no letter but
    // e and casts to 1000; 'true' gives -1 and 'abc' gives NULL. zk_intdiv(7.6, 2.2) rounds the
    // operands to 8 and 2 and gives 4. Weekday of a Monday with first day 2 gives (1 - 1 + 7) % 7
    // + 1 = 1. First and Last use strict step functions with no initial state, so NULLs are
    // skipped and an all-NULL group gives NULL.
    return kStatements;
}

} // namespace zk
