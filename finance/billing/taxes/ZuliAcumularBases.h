#pragma once
// Earlier-invoice accumulations of IRRF and PIS/COFINS/CSLL: what the client
// (and its same-company clients) already received on the invoice's
// withholding date, stored or computed earlier in this run.
#include <platform/dataset.h>
#include <platform/db.h>

#include <QDate>
#include <QHash>
#include <QSet>
#include <QVariant>
#include <vector>

#include "ZuliImpostosNota.h"

namespace zuli::impostos {

// An invoice of this run computed in an earlier batch of clients: what its
// same-company clients sum of it (BASEIRRF, VALORIRRF, the PIS/COFINS/CSLL
// bases and values, by header column).
struct NotaCalculada {
  int cliente = 0;
  QString serie;
  int numero = 0;
  QHash<QString, QVariant> valores;
};

// The batch's invoices by client in the dataset's own order, with the values
// a same-company sum reads of those whose taxes are computed: one read of the
// dataset in place of a scan of every row at each invoice. Rows keep their
// place: the batch adds and removes none while its taxes are computed; the
// one whose taxes are written is taken again with Atualizar.
class NotasDoLote {
 public:
  explicit NotasDoLote(platform::Dataset& servicoNota);
  // The current row of `servicoNota` again: its flag, keys and values.
  void Atualizar(const platform::Dataset& servicoNota);

  struct Nota {
    bool calculada = false;  // CALCULOUIMP 1
    NotaCalculada valores;
  };
  // In the dataset's order; null when the client has none.
  const std::vector<Nota>* DoCliente(int cliente) const;

 private:
  QHash<int, std::vector<Nota>> FPorCliente;
  QHash<platform::Bookmark, std::pair<int, size_t>> FLugar;  // client and position
};

// The clients of the same company of each client (ClienteOrigem), in the
// order of the pairs.
QHash<int, QList<int>> IndexarMesmaEmpresa(platform::Dataset& matrizFilial);

// The run's datasets and values the accumulations read and fill. The current
// row of `servicoNota` is the invoice being computed; it stays current.
struct ContextoAcumulacao {
  platform::TnDMConexao& conexao;
  int codigoEscrit = 0;
  QDate dataEmissao;
  int sistemaNfse = 0;
  platform::Dataset& servicoNota;  // CODIGOCLIENTE, SERIENS, NUMERONS, CALCULOUIMP, bases and values
  platform::Dataset& baseIrrf;     // AliqImposto, CodigoImposto, VariacaoImposto, UtilizadoIRRF, BaseIRRF, ValorIRRF
  platform::Dataset& basePcc;      // BaseCSLL, BasePIS, BaseCOFINS, ValorCSLL, ValorPIS, ValorCOFINS
  platform::Dataset& baseIrrfInf;  // id, CodigoEscrit, SerieNS, NumeroNS, SerieNSDet, NumeroNSDet, TipoImposto
  platform::Dataset& basePccInf;
  platform::Dataset& matrizFilial;  // ClienteOrigem, ClienteOldFil
  qint64& contadorDetalhe;          // next free SNBASEIMPDET.ID, grows with each detail row
  // The clients that may have stored invoices in any window of the run
  // (ClientesComNotasGravadas); null: ask the database for every client.
  const QSet<int>* clientesComNotas = nullptr;
  // A run billed in batches: the invoices its earlier batches computed, and
  // the numbers of its series they took (left out of the stored sums).
  const std::vector<NotaCalculada>* calculadasAntes = nullptr;
  QString serieDoRun;
  qint64 numerosDoRunDe = 0, numerosDoRunAte = -1;
  // The batch's invoices and the pairs read once; null: servicoNota and
  // matrizFilial are scanned at each call.
  const NotasDoLote* notasDoLote = nullptr;
  const QHash<int, QList<int>>* mesmaEmpresa = nullptr;
};

// Keeps the batch's computed invoices of `clientes` for the batches after it.
void GuardarCalculadas(platform::Dataset& servicoNota, const QSet<int>& clientes,
                       std::vector<NotaCalculada>& guardadas);

// The clients of the office with a stored, not cancelled invoice emitted
// between the dates or with a receivable due between them: the only ones
// whose stored invoices any window from `de` to `ate` can hold.
QSet<int> ClientesComNotasGravadas(platform::TnDMConexao& conexao, int codigoEscrit, const QDate& de, const QDate& ate);

// Mode 1: invoices emitted on `data`; other: credit sales with a receivable due
// on `data` and cash sales emitted on it. Cancelled invoices never count.
void AcumularBasesIrrf(ContextoAcumulacao& ctx, int modo, const QDate& data);
// Mode 1 takes the emission date whatever `data` is.
void AcumularBasesPisCofinsCsll(ContextoAcumulacao& ctx, int modo, const QDate& data);

// The run's first detail id: the next free SNBASEIMPDET.ID.
qint64 PrimeiroIdDetalhe(platform::TnDMConexao& conexao);

// The accumulations as the tax computation takes them.
QList<BaseIrrfAnterior> LerBaseIrrf(const platform::Dataset& baseIrrf);
BasesPccAnteriores SomarBasePcc(const platform::Dataset& basePcc);

}  // namespace zuli::impostos
