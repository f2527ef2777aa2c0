run read_out_of_data_caret.bas
run existing.bas
run element.bas
run loop.bas
run second.bas

