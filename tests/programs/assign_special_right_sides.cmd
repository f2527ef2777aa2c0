run assign_special_right_sides.bas
run reach_product.bas
run reach_concat.bas
run reach_dim.bas
run reach_empty_list.bas
run reach_array_product.bas


