"""Peer of the spreadsheet benchmark: reads every cell value of the first sheet
with openpyxl and prints the seconds it took, the rows and the columns."""
import sys
import time

import openpyxl

start = time.perf_counter()
workbook = openpyxl.load_workbook(sys.argv[1], read_only=True, data_only=True)
rows = 0
columns = 0
for row in workbook.worksheets[0].iter_rows(values_only=True):
    rows += 1
    columns = max(columns, len(row))
workbook.close()
print(f"{time.perf_counter() - start:.6f} {rows} {columns}")
