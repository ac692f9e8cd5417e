#pragma once
// The general financial entity model, shared by the libraries that may not
// link each other: codes, texts, rights, keys, cash entries and the observers
// of the cached datasets.
#include <platform/finance/types.h>
#include <platform/finance/texts.h>
#include <platform/finance/functions.h>
#include <platform/finance/keys.h>
#include <platform/finance/lines.h>
#include <platform/finance/transaction.h>
#include <platform/finance/titles.h>
#include <platform/finance/cheques.h>
#include <platform/finance/observers.h>
#include <platform/finance/integracao.h>
#include <platform/finance/faturamento.h>
#include <platform/finance/pagamento_avista.h>
