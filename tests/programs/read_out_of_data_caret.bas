// "Out of Data." points at the variable still waiting for a value, whether
// READ creates it or it exists already.
read fresh
