-- The invigilation and score database (main.db), delivered empty with the program.
-- Rows come back in insertion order (rowid) where a reader asks for none.
-- Columns whose values look like numbers but must keep their form ("01") are TEXT.
-- Marks and allowances may carry decimals (REAL); counts and row numbers are INTEGER.

CREATE TABLE "考试科目" (
  "编号" INTEGER, "科目序号" TEXT, "考试科目" TEXT, "监考补助" REAL,
  "开始日期" TEXT, "星期" TEXT, "开始时间" TEXT, "结束时间" TEXT);

CREATE TABLE "监考设置" (
  "编号" INTEGER, "试室" TEXT, "监考人数" INTEGER, "试室地点" TEXT);

CREATE TABLE "教师名单" (
  "编号" INTEGER, "姓名" TEXT, "任教科目" TEXT, "监考场数" INTEGER,
  "不监考场次" TEXT, "指定监考场次" TEXT);

CREATE TABLE "成绩表" (
  "编号" INTEGER, "班别" INTEGER, "座号" INTEGER, "姓名" TEXT,
  "语文" REAL, "数学" REAL, "英语" REAL, "物理" REAL, "化学" REAL,
  "生物" REAL, "政治" REAL, "历史" REAL, "地理" REAL, "总分" REAL, "考试名称" TEXT);

CREATE TABLE "教师分工表" (
  "编号" INTEGER, "班别" INTEGER,
  "语文" TEXT, "数学" TEXT, "英语" TEXT, "物理" TEXT, "化学" TEXT,
  "生物" TEXT, "政治" TEXT, "历史" TEXT, "地理" TEXT, "总分" TEXT, "年级和级别" TEXT);
