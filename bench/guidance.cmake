# The Rewrite recipe's choice of a passage over the blocks of the page as the companion's context
# lists them.
orlith_benchmark(guidance_bench SOURCES guidance_bench.cpp DEPENDS workspace)
# Walkthroughs in a workspace signed in to the stand-in, drawn through the real text system: a page
# frame with guide mode's look and the look alone, and on the 100,000-word draft a demonstration's
# drag step and the open page as its recipes read it.
orlith_benchmark(walkthrough_bench SOURCES walkthrough_bench.cpp DEPENDS workspace standin vorn_linux)
