-- The timetable database (Database.db), delivered empty with the program.
-- The program never creates or alters a table: it only reads, inserts, updates and
-- deletes rows. Column order matters (imports copy sheet columns by position).
--
-- Number columns are INTEGER so that keys read back as "1", not "1.0". SQLite would
-- store a text in them without complaint where the old database refused it, so the
-- windows that save tables check their numbers before writing.

CREATE TABLE "每天课时" (
  "ID" INTEGER, "年级" TEXT, "星期" INTEGER, "课时" INTEGER,
  "上午" INTEGER, "下午" INTEGER, "晚上" INTEGER);

CREATE TABLE "科目课时" (
  "ID" INTEGER, "年级" TEXT, "科目" TEXT, "课时" INTEGER, "连堂课" INTEGER, "主副课" TEXT);

CREATE TABLE "教师课程" (
  "ID" INTEGER, "年级" TEXT, "班级" TEXT, "科目" TEXT, "教师" TEXT);

CREATE TABLE "组合科目" (
  "ID" INTEGER, "组合名称" TEXT, "科目" TEXT);

CREATE TABLE "合班科目" (
  "ID" INTEGER, "年级" TEXT, "科目" TEXT, "合班数" INTEGER, "合班班级" TEXT);

CREATE TABLE "固定科目" (
  "ID" INTEGER, "年级" TEXT, "班级" TEXT, "星期" INTEGER, "节次" INTEGER, "科目" TEXT);

CREATE TABLE "固定不安排" (
  "ID" INTEGER, "年级" TEXT, "班级" TEXT, "星期几" INTEGER, "至星期几" INTEGER,
  "第几节" INTEGER, "至几节" INTEGER, "科目" TEXT);

CREATE TABLE "教师特定安排" (
  "ID" INTEGER, "教师" TEXT, "星期几" INTEGER, "至星期几" INTEGER, "第几节" INTEGER, "至几节" INTEGER);

CREATE TABLE "教师互斥" (
  "ID" INTEGER, "教师1" TEXT, "教师2" TEXT, "星期几" INTEGER, "至星期几" INTEGER,
  "第几节" INTEGER, "至几节" INTEGER);

CREATE TABLE "科目顺序" (
  "order_no" INTEGER, "科目" TEXT);

-- Work table of the scheduling run, rebuilt at the start of every run.
CREATE TABLE "临时课时" (
  "年级" TEXT, "班级" TEXT, "科目" TEXT, "课时" INTEGER, "连堂课" INTEGER, "主副课" TEXT);

-- One row per class, school day and period; ID 1..N in grid order.
-- Free cells hold '' (never NULL) in 科目, 教师 and 状态.
CREATE TABLE "课表" (
  "ID" INTEGER, "年级" TEXT, "班级" TEXT, "星期" INTEGER, "节数" INTEGER,
  "科目" TEXT, "教师" TEXT, "状态" TEXT);

CREATE TABLE "学校设置" (
  "编号" INTEGER, "学期" TEXT, "单位" TEXT);

-- ID is numbered by the database. Dates are whole days.
CREATE TABLE "调代课表" (
  "ID" INTEGER PRIMARY KEY,
  "调代类型" TEXT, "年级" TEXT, "班级" TEXT, "星期" INTEGER, "节数" INTEGER,
  "教师" TEXT, "科目" TEXT, "原上课日期" DATE, "调课教师" TEXT, "调课科目" TEXT,
  "调课班级" TEXT, "调课星期" INTEGER, "调课节数" INTEGER, "新上课日期" DATE,
  "请假原因" TEXT, "请假起始日期" DATE, "请假结束日期" DATE);
