#!/usr/bin/env bash
# The measurement database through the real viewer, clicked as a user does: "File/Database..."
# opens the panel over the view; a schema, then a project with that schema and its field value,
# then a batch layout are typed on the on-screen keyboard and reach the store's files. With
# measurements of the project written beside them (rows in its file, results in BATCH/COUNTn
# folders), the browser lists the batch, its measurement and its result, and a click on the
# result shows it in the view exactly as the same file opened from the command line. Closed and
# opened again, the panel shows its main menu.
#
# With "server" after the result writer, the same runs with the store on the test PostgreSQL
# server (ZELVAR_STORE names a database of its own there): the pages, the keyboard and the
# browser know no difference, and the measurement is written by another station (psql).
# shellcheck source=tests/e2e/e2e_lib.sh
source "$(dirname "$0")/e2e_lib.sh"
# shellcheck source=tests/e2e/result_lib.sh
source "$(dirname "$0")/result_lib.sh"

export ZELVAR_PROJECTS_DIR=$WORK/projects
ON_SERVER=false
if [ "${4:-}" = server ]; then
    ON_SERVER=true
    [ -n "${ZELVAR_TEST_SERVER_FILE:-}" ] && [ -s "$ZELVAR_TEST_SERVER_FILE" ] ||
        fail "no PostgreSQL test server (the ctest fixture store_server starts it)"
    server_folder=$(cat "$ZELVAR_TEST_SERVER_FILE")
    database=e2e_database_$$
    psql "postgresql:///postgres?host=$server_folder&user=postgres" -Xq \
        -c "DROP DATABASE IF EXISTS $database" -c "CREATE DATABASE $database" ||
        fail "cannot make the test database"
    export ZELVAR_STORE="postgresql:///$database?host=$server_folder&user=postgres"
    drop_database() {
        cleanup
        psql "postgresql:///postgres?host=$server_folder&user=postgres" -Xq \
            -c "DROP DATABASE IF EXISTS $database WITH (FORCE)" >/dev/null 2>&1
    }
    trap drop_database EXIT
fi
export ZELVAR_MEASUREMENTS_DIR=$WORK/measurements
PANEL_TITLE=Database
RESULT=$ZELVAR_MEASUREMENTS_DIR/7/COUNT1/slope.res
mkdir -p "$(dirname "$RESULT")"
cp "$RESULTS/slope.res" "$RESULT"

# The view as the command line shows the result.
start_app "$RESULT"
main=$(await_window "$MAIN_TITLE")
settled_shot "$WORK/command_line.png"
press "$main" ctrl+q
expect_exit 0

# type_keys TEXT: clicks the on-screen keys of the text's lower-case letters and digits. The
# keyboard lies at (25, 535) in the main window; its keys are 90 x 50.
type_keys() {
    local rows=("1234567890" "qwertyuiop" "asdfghjkl" "zxcvbnm") starts=(0 0 45 90)
    local text=$1 char row before
    for ((i = 0; i < ${#text}; i++)); do
        char=${text:i:1}
        for row in 0 1 2 3; do
            # The keys before the character's key in its row.
            before=${rows[row]%%"$char"*}
            if [ "${#before}" -lt "${#rows[row]}" ]; then
                click "$main" $((25 + starts[row] + 90 * ${#before} + 45)) $((535 + 50 * row + 25))
                break
            fi
        done
    done
}

# sql FILE STATEMENT: the rows of a select on the store's master.db or NAME.db, or on the server
# the schema that stands for it, as sqlite3 prints them.
sql() {
    if ! $ON_SERVER; then
        sqlite3 -batch -readonly "$1" "$2"
        return
    fi
    local name schema
    name=$(basename "$1" .db)
    schema=$([ "$name" = master ] && echo zelvar || echo "project:$name")
    psql "$ZELVAR_STORE" -XAtq -c "SET search_path TO \"$schema\"" -c "$2"
}

start_app
main=$(await_window "$MAIN_TITLE")
# The File menu opens with a click on its title: alt+f is the full-screen shortcut.
pick_menu d click "$main" 20 12
panel=$(await_window "$PANEL_TITLE")
settle
import -window "$panel" "$WORK/main_menu.png"

# New Schema: its name and one field, added and saved.
click "$panel" 300 365
click "$panel" 335 95
type_keys ab
click "$panel" 335 155
type_keys lot
click "$panel" 525 155
click "$panel" 300 485
settle
[ "$(sql "$ZELVAR_PROJECTS_DIR/master.db" "SELECT NAME, FIELD FROM SCHEMAS;")" = "ab|lot" ] ||
    fail "the schema did not reach the store"

# New Project: the keyboard comes up with the page; attach the schema, save, fill its field in.
click "$panel" 300 65
type_keys pa
click "$panel" 300 170
click "$panel" 260 237
click "$panel" 300 480
type_keys x1
click "$panel" 440 430
settle
[ "$(sql "$ZELVAR_PROJECTS_DIR/pa.db" "SELECT * FROM METADATA;")" = "1|ab|x1" ] ||
    fail "the project's field value did not reach its file"

# The Project page's "Edit Tags": a layout name and one tag.
click "$panel" 300 392
click "$panel" 335 95
type_keys l1
click "$panel" 335 155
type_keys t
click "$panel" 525 155
click "$panel" 300 485
settle
[ "$(sql "$ZELVAR_PROJECTS_DIR/pa.db" "SELECT NAME, TAG FROM BATCH_LAYOUTS;")" = "l1|t" ] ||
    fail "the batch layout did not reach the project's file"

# The instrument's measurement of batch 7, count 1, in the project's file; on the server written
# by another station into the project's schema.
if $ON_SERVER; then
    psql "$ZELVAR_STORE" -Xq -v ON_ERROR_STOP=1 -c 'SET search_path TO "project:pa"' -c "
CREATE TABLE MEASUREMENTS(MEAS_ID BIGINT PRIMARY KEY, DATE TEXT, TIME TEXT, BATCH BIGINT,
    COUNT BIGINT, QC_ALGO_TYPE TEXT, FILEPATH TEXT);
CREATE TABLE EC_RM_O_ROUGH_Results(ID BIGINT PRIMARY KEY, MEAS_ID BIGINT, B1_Filter_Type TEXT,
    B2_Filter_Type TEXT, B1_Low_Limit DOUBLE PRECISION, B1_High_Limit DOUBLE PRECISION,
    B2_Low_Limit DOUBLE PRECISION, B2_High_Limit DOUBLE PRECISION, B1_Sa DOUBLE PRECISION,
    B1_Rax DOUBLE PRECISION, B1_Ray DOUBLE PRECISION, B1_Rsm DOUBLE PRECISION,
    B2_Sa DOUBLE PRECISION, B2_Rax DOUBLE PRECISION, B2_Ray DOUBLE PRECISION,
    B2_Rsm DOUBLE PRECISION);
INSERT INTO MEASUREMENTS VALUES (1, '2024/03/09', '09:00:00', 7, 1, 'EC_RM_O_ROUGH', '');
INSERT INTO EC_RM_O_ROUGH_Results VALUES (1, 1, '0', '1', 0.8, 2.5, 2.5, 8, 1, 2, 3, 0.25, 5, 6,
    7, 0.5);" || fail "cannot write the measurement"
else
sqlite3 "$ZELVAR_PROJECTS_DIR/pa.db" "
CREATE TABLE MEASUREMENTS(MEAS_ID INTEGER PRIMARY KEY, DATE TEXT, TIME TEXT, BATCH INTEGER,
    COUNT INTEGER, QC_ALGO_TYPE TEXT, FILEPATH TEXT);
CREATE TABLE EC_RM_O_ROUGH_Results(ID INTEGER PRIMARY KEY, MEAS_ID INTEGER, B1_Filter_Type TEXT,
    B2_Filter_Type TEXT, B1_Low_Limit REAL, B1_High_Limit REAL, B2_Low_Limit REAL,
    B2_High_Limit REAL, B1_Sa REAL, B1_Rax REAL, B1_Ray REAL, B1_Rsm REAL, B2_Sa REAL,
    B2_Rax REAL, B2_Ray REAL, B2_Rsm REAL);
INSERT INTO MEASUREMENTS VALUES (1, '2024/03/09', '09:00:00', 7, 1, 'EC_RM_O_ROUGH', '');
INSERT INTO EC_RM_O_ROUGH_Results VALUES (1, 1, '0', '1', 0.8, 2.5, 2.5, 8, 1, 2, 3, 0.25, 5, 6,
    7, 0.5);" || fail "cannot write the measurement"
fi

# View Batches, then the first row at each level: the batch, its measurement, its result.
click "$panel" 300 167
click "$panel" 280 95
click "$panel" 280 95
wait_for "$PATIENCE" logged "Found Filename: slope.res" || fail "the browser did not list the result"
click "$panel" 280 95
wait_for "$PATIENCE" logged "FILEPATH: $RESULT" || fail "the browser did not open the result"

# Closed, the panel leaves the view, which shows the result as the command line did.
press "$panel" Escape
wait_for "$PATIENCE" no_window "$PANEL_TITLE" || fail "the panel did not close"
settled_shot "$WORK/browser.png"
same_picture "$WORK/command_line.png" "$WORK/browser.png" ||
    fail "the view differs from the command line's"

# Opened again, it shows its main menu.
pick_menu d click "$main" 20 12
panel=$(await_window "$PANEL_TITLE")
settle
import -window "$panel" "$WORK/main_menu_again.png"
same_picture "$WORK/main_menu.png" "$WORK/main_menu_again.png" ||
    fail "the panel did not open at its main menu"

press "$main" ctrl+q
expect_exit 0
echo PASS
