#!/usr/bin/env bash
# The libFuzzer options every fuzz target runs with, and each target's own; sourced by
# scripts/fuzz.sh and scripts/fuzz-minimise.sh so that a run and a minimisation see one target alike.

# What each target needs beyond the common options: its dictionary, muted output of the code it
# drives (libFuzzer keeps its own) and the time one slow input may take. The time is wall time: at
# nice 19 beside other builds a run of 0.3 s CPU can take 13 s, so the bound is 30 s, not 10.
# $root must name the checkout.
# shellcheck disable=SC2154 # $root is the sourcing script's
target_options() {
    case "$1" in
    SkinParser) echo "-timeout=30 -close_fd_mask=2 -dict=$root/fuzz/Formula.dict" ;;
    ModelReader) echo "-timeout=30 -close_fd_mask=3 -dict=$root/fuzz/ModelReader.dict" ;;
    Formula) echo "-timeout=30 -close_fd_mask=2 -dict=$root/fuzz/Formula.dict" ;;
    ImageFile) echo "-timeout=30 -close_fd_mask=2" ;;
    *) echo "-timeout=30 -close_fd_mask=3" ;;
    esac
}

# Common to every target: libFuzzer's entropic schedule keeps a list of the features seen fewer than
# a threshold of times (255 by default) and looks each feature of every run up in it; from a corpus
# of tens of thousands of features that list is as long, and the lookups took 70 % of the model
# reader's replay of its corpus and a sixth of its runs after. At 32 the schedule still favours the
# inputs of rare features, and the list stays short.
# shellcheck disable=SC2034 # used by the scripts that source this one
common_options=(-rss_limit_mb=2048 -entropic_feature_frequency_threshold=32)
