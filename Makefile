# Two entry points for a fresh Debian 12 machine: `make run` and `make test`.
BUILD  ?= build
JOBS   ?= $(shell nproc)
PREFIX ?= /usr/local
# Ledger sizes of `make bench`; 10M is optional: make bench SIZES="10k 100k 1M 10M"
SIZES  ?= 10k 100k 1M

.PHONY: deps configure build run test bench install package sanitize clean

deps:
	@bash scripts/install-deps.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build
	@$(BUILD)/bin/kichoroku

test: build
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

bench: configure
	@cmake --build $(BUILD) -j $(JOBS) --target kichoroku-bench kichoroku-genledger
	@BENCH_SIZES="$(SIZES)" bash scripts/run-bench.sh $(BUILD)

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

# The Debian package lands in $(BUILD)/package/.
package: build
	@cd $(BUILD) && cpack

# Every test again in a Debug build under AddressSanitizer and UBSan.
sanitize: deps
	@cmake -S . -B $(BUILD)-sanitize -DCMAKE_BUILD_TYPE=Debug -DKICHOROKU_SANITIZE=ON >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS)
	@cd $(BUILD)-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
		LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp ctest --output-on-failure -j $(JOBS)

clean:
	@rm -rf $(BUILD) $(BUILD)-sanitize
