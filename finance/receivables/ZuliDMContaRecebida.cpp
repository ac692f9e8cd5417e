/*
 * Keeps the receipts of receivables: it proposes and checks a row while it is typed or imported
 * and, on saving, writes the cash settlement, the client's credit and the receivable's status
 * along with it. A field change reaches ConfigurarCampo, which runs the exit handlers and switches
 * dependent fields; ValidarDado judges the row; the provider's before-record hook builds the
 * settlement, and its after-record hook saves it, rewrites the credit and sets the status. A
 * settlement is saved when the office's setting (FUsaIntegracao) and the caller's mode
 * (FIntegrarTransacao) both ask for it. For batches, SetRecebimentosEmLote must come before
 * LerContasDoLote or LerContasReceber, because switching the mode empties the caches they fill.
 * The process variant brackets its InserirRecebimento calls with IniciarRecebimentos and
 * FinalizarRecebimentos, and the lookup reuses a cut-down copy of the same table definition.
 */
#include "ZuliDMContaRecebida.h"
#include "ZuliPkMenus.h"

#include <platform/actions.h>
#include <platform/clock.h>
#include <platform/db.h>
#include <platform/db_massa.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/schema.h>
#include <platform/session.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>

#include <algorithm>
#include <limits>

using namespace platform;

namespace {

// Indexed by the first digit of an account's classification minus one, so the order must stay 1 to
// 9. The chosen entry goes into a query as a column name, which is why ValidarPlano checks the
// digit's range before it indexes here.
const char* const ColunasTipoGrupo[] = {"TIPOGRUPO1", "TIPOGRUPO2", "TIPOGRUPO3", "TIPOGRUPO4", "TIPOGRUPO5",
                                        "TIPOGRUPO6", "TIPOGRUPO7", "TIPOGRUPO8", "TIPOGRUPO9"};
// The two bounds of the receipt date, shared by the register, its menu action and the lookup's
// menu entry. ValidarDado reads the same pair of parameters to refuse a typed date outside the
// selected period.
const char* const Selecao = "DataRctoCR_MAIORIGUAL;DataRctoCR_MENORIGUAL";

// Null counts as zero, so an empty amount can go straight into the sums and sign tests below.
Decimal dec(const QVariant& v) { return v.isNull() ? Decimal() : Decimal::fromVariant(v); }

// A modification that only stamps the writer (a file exported and imported
// again) leaves the receipt, its settlement and its credit as they are.
bool AlteraRecebimento(const Delta& delta) {
  // An insertion or a deletion counts as a change whatever its fields hold; the field comparison
  // is for modifications.
  if (delta.kind() != UpdateKind::Modify) return true;
  // A field outside the table, or one of the three stamps, does not count. Editing just OBSERVRCTO
  // does, and so the settlement and the credit are rebuilt for it too.
  for (const FieldDef& f : delta.fieldDefs())
    if (f.inTable && delta.changed(f.name) && f.name != QLatin1String("CODIGOUSUARIO") &&
        f.name != QLatin1String("DATAHORALCTO") && f.name != QLatin1String("ORIGEMDADO"))
      return true;
  return false;
}

// Zero gives an empty text, which leaves the panel's amounts blank for an unknown document or one
// with nothing received.
QString TextoValor(const Decimal& v) { return v.isZero() ? QString() : FormatarDecimal(v, QStringLiteral("#0.00")); }

// An invalid date gives an empty text. The period messages rely on this when one end of the window
// is open.
QString TextoData(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString(); }

// The amounts share this shape: required, two decimals and a default of 0, so an amount left
// untyped is stored as zero and not as null.
ColumnDef Valor(const char* nome, const char* rotulo, const char* dica) {
  return {.name = QLatin1String(nome),
          .type = FieldType::Decimal,
          .precision = 18,
          .scale = 2,
          .label = QString::fromUtf8(rotulo),
          .hint = QString::fromUtf8(dica),
          .required = true,
          .defaultValue = 0,
          .displayFormat = "#,##0.00"};
}

// Not required here on purpose of the rules below: ConfigurarCampo turns the requirement on and
// off per row, by the office's integration setting and the amount the plan belongs to.
ColumnDef Plano(const char* nome, const char* rotulo, const char* dica) {
  return {.name = QLatin1String(nome),
          .type = FieldType::Integer,
          .label = QString::fromUtf8(rotulo),
          .hint = QString::fromUtf8(dica)};
}

}  // namespace

// What the receipt rules need of one receivable. A default-constructed one stands for a document
// that was not found: no dates, value zero and achou false, so callers can compute with it without
// a separate null case.
struct TZuliDMContaRecebida::ContaReceber {
  bool achou = false;
  QDate emissao, vencimento;
  Decimal valor;
  // Zero also stands for a null column in these codes; the document's exit handler takes a zero
  // caixaConta as "none" and goes on to the client's contract.
  int status = 0, cliente = 0, caixaConta = 0, plano = 0;
  bool faturada = false;  // an invoice's receivable: its series and number filled
};

// A receivable of a batch, as the batch's own receipts leave it.
struct TZuliDMContaRecebida::ContaDoLote {
  // Shared and constant: the batch changes the counters beside it, while the receivable itself
  // stays as it was read, its status included.
  std::shared_ptr<const ContaReceber> conta;
  // The highest stored sequence plus one. It moves on when a row is posted, before the save, so
  // two receipts of one document in the same batch get different numbers.
  qint64 proximaSeq = 1;
  // Posted and saved totals are kept apart because rows can be posted well before they are saved:
  // LigacaoConhecida judges a new row by the posted total, AtualizarStatus writes a status from
  // the saved one.
  Decimal recebidoPostado;      // the stored receipts' values and discounts, and those the batch posted
  Decimal recebidoGravado;      // ... and those the batch saved
  std::optional<bool> ligacao;  // whether the document's link found it when the batch began
};

// The batch's receivables under their ChaveConta key. The hooks take the existence of this object
// as the sign that the batch was read in advance; when it is dropped, the prepared status command
// goes with it.
struct TZuliDMContaRecebida::ContasDoLote {
  QHash<QString, ContaDoLote> contas;
  bool soEmAberto = false;                   // the document's link offers only receivables not received in full
  std::unique_ptr<TnComandoEmMassa> status;  // each receipt's status, prepared once for the batch
};

namespace {

// The columns PegarContaReceber reads, in the order LerConta takes them; the
// value as the server writes it, exact without a second reading.
const char* const ColunasContaReceber =
    "CR.DATAEMISSAOCR, CR.DATAVCTOCR, cast(CR.VALORCR as varchar(40)), CR.STATUSCR, CR.CODIGOCLIENTE, "
    "CR.CODIGOCAIXACONTA,"
    " CR.CODIGOCAIXAPLANO, CR.SERIENS, CR.NUMERONS";

// The separator keeps office 1 with document "23" apart from office 12 with document "3".
// Documents "A-1" and "A-1  " of one office give the same key. LerContasDoLote splits the key
// again at the separator, so its layout must stay office first, document after.
QString ChaveConta(int codigoEscrit, const QString& numeroDcto) {
  // The table compares documents without their trailing blanks.
  QString d = numeroDcto;
  while (d.endsWith(QLatin1Char(' '))) d.chop(1);
  return QString::number(codigoEscrit) + QChar(0x1F) + d;
}

// Open (1) with nothing received, received in full (3) once the values and
// discounts reach the receivable's value, else partly (2); AtualizarStatus's
// statement says the same.
int StatusPorRecebido(const Decimal& valor, const Decimal& recebido) {
  // For a receivable of 100.00: nothing received gives 1, 40.00 gives 2, and 60.00 plus a discount
  // of 40.00 gives 3. The test for nothing received comes first, so a receivable of value zero
  // without receipts is open and not received in full.
  if (recebido <= Decimal()) return 1;
  return recebido >= valor ? 3 : 2;
}

}  // namespace

TZuliDMContaRecebida::TZuliDMContaRecebida(QObject* parent) : TnDMClientDataSet(parent) {}
// Defined here and not in the class, because destroying the owned ContasDoLote needs its full
// type, which exists only from the struct above onward.
TZuliDMContaRecebida::~TZuliDMContaRecebida() = default;

// The definition is built once and shared. The process variant and the lookup both start from
// copies of it, so a change to a column here reaches them as well unless they override it. SEQCR
// is marked as self-numbered; within a batch DMAutoIncrementarCheck supplies that number.
const RegisterDef& TZuliDMContaRecebida::Tabela() {
  // clang-format off
  static const RegisterDef def{
      .tabela = "CONTARECEBIDA",
      .chave = "CODIGOESCRIT;NUMERODCTOCR;SEQCR",
      .campos =
          {
              {.name = "CODIGOESCRIT", .type = FieldType::Integer, .label = "Escritório", .dictionary = "CODIGOESCRIT",
               .required = true,
               .link = LinkDef{.lookupClass = "TDabuDCEmpresa", .keyFields = "CODIGOESCRIT", .resultField = "CODIGOESCRIT",
                               .showDescription = true}},
              {.name = "NUMERODCTOCR", .type = FieldType::String, .size = 15, .label = "Documento",
               .hint = "Número do documento da conta recebida", .required = true,
               .link = LinkDef{.lookupClass = "TZuliDCContaReceber", .keyFields = "CODIGOESCRIT;NUMERODCTOCR",
                               .resultField = "NUMERODCTOCR", .showDescription = true,
                               // Only receivables not received in full are offered.
                               .filter = [](const Dataset&, QVariantList&) { return QStringLiteral("STATUSCR <> 3"); }}},
              {.name = "SEQCR", .type = FieldType::SmallInt, .label = "Sequência", .hint = "Seqüência de recebimento da conta",
               .dictionary = "SEQSMALLINT", .required = true, .autoIncrement = true},
              {.name = "DATARCTOCR", .type = FieldType::Date, .label = "Data Recebimento", .hint = "Data do recebimento",
               .required = true, .control = ControlKind::Date},
              Valor("VALORRCTOCR", "Valor", "Valor recebido"),
              Valor("MULTARCTOCR", "Multa", "Valor da multa recebida"),
              Valor("JURORCTOCR", "Juro", "Valor do juro recebido"),
              Valor("DESCONTORCTOCR", "Desconto", "Valor do desconto recebido"),
              Valor("VALORTARIFA", "Valor Tarifa", "Valor da tarifa"),
              {.name = "OBSERVRCTO", .type = FieldType::String, .size = 50, .label = "Observação",
               .hint = "Inserir informações sobre a conta recebida"},
              {.name = "CODIGOCAIXACONTA", .type = FieldType::SmallInt, .label = "Conta Bancária",
               .link = LinkDef{.lookupClass = "TZuliDCCaixaConta", .keyFields = "CODIGOCAIXACONTA", .showDescription = true}},
              Plano("CODIGOCAIXAPLANOCR", "Plano Despesa / Receita Valor",
                    "Código do plano de despesa/receita correspondente ao valor da conta"),
              Plano("CODIGOCAIXAPLANOCRMULTA", "Plano Despesa / Receita Multa",
                    "Código do plano de despesa/receita correspondente ao valor da multa"),
              Plano("CODIGOCAIXAPLANOCRJURO", "Plano Despesa / Receita Juro",
                    "Código do plano de despesa/receita correspondente ao valor do juro"),
              Plano("CODIGOCAIXAPLANOCRDCTO", "Plano Despesa / Receita Desconto",
                    "Código do plano de despesa/receita correspondente ao valor do desconto"),
              Plano("CODIGOCAIXAPLANOTARIFA", "Plano Despesa / Receita Tarifa",
                    "Código do plano de despesa/receita correspondente ao valor da tarifa"),
              {.name = "VALORDEVOLVER", .type = FieldType::Decimal, .precision = 18, .scale = 2, .label = "Valor Crédito",
               .hint = "Valor de devolução do cliente", .required = true, .defaultValue = 0, .enabled = false,
               .displayFormat = "#,##0.00"},
              {.name = "CODIGOSERVICOESCRITDEV", .type = FieldType::SmallInt, .label = "Serviço Devolução",
               .hint = "Código do serviço referente à devolução de valores", .enabled = false,
               .link = LinkDef{.lookupClass = "TZuliDCServicoEscrit", .keyFields = "CODIGOSERVICOESCRITDEV",
                               .resultField = "CODIGOSERVICOESCRIT", .showDescription = true}},
              {.name = "DATADEVVALOR", .type = FieldType::Date, .label = "Data Devolução Crédito",
               .hint = "Data da devolução de valores", .enabled = false, .control = ControlKind::Date},
              {.name = "CHAVERELACCAIXA", .type = FieldType::String, .size = 31, .label = "Chave Relacional Caixa",
               .hint = "Chave do relacionamento com o caixa", .enabled = false},
              {.name = "CODIGOUSUARIO", .type = FieldType::SmallInt, .required = true, .enabled = false,
               .visible = false, .notImported = true},
              {.name = "DATAHORALCTO", .type = FieldType::DateTime, .label = "Lançamento", .required = true,
               .enabled = false, .visible = false, .notImported = true},
              {.name = "ORIGEMDADO", .type = FieldType::SmallInt, .required = true, .visible = false,
               .pickList = "Automático=1;Digitado=2;Importado=3;Integrado=4"},
          },
      .ordem = "T_T.CODIGOESCRIT, T_T.NUMERODCTOCR, T_T.SEQCR",
      .verificaSelecao = Selecao,
      .cadCons = "TZuliDCContaRecebida",
      .relatorios = {"ZuliRRContaRecebida"},
  };
  // clang-format on
  return def;
}

// Fits what DepoisConfigurar does on a visible form: it turns FIntegrarTransacao off, and the save
// hooks then neither build nor store a settlement.
QString TZuliDMContaRecebida::AvisoSemIntegracao() {
  return QStringLiteral(
      "     Atenção: os recebimentos efetuados a partir desta tela não serão integrados com o caixa.");
}

// The table's existence is tested first, because the option cannot be queried where the table is
// absent. A missing table or a value other than 2 keeps the column hidden.
bool TZuliDMContaRecebida::MostraChaveRelacCaixa() const {
  if (!TabelaExiste(nDMConexao(), QStringLiteral("OPCAOSISTEMA"))) return false;
  return nDMSQLDataSet()
             .PegarValorCampo(QStringLiteral("OPCAOSISTEMA"), QStringLiteral("TIPOCONTROLECAIXA"), {})
             .toInt() == 2;
}

// Tests just that the library's file lies beside the executable; nothing is loaded. The menu
// action uses the answer to decide whether the register has a right of its own.
bool TZuliDMContaRecebida::ExisteBibliotecaPersonalizacao() {
  return QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ZuliPkPer.dll")));
}

// Fixed layout: "CR", the office in 4 digits, the document padded with blanks to 15, the sequence
// in 4 digits, 25 characters in total. Office 7, document "123-1", receipt 2 gives "CR0007123-1",
// ten blanks, then "0002". Credits are stored under this text and found again by equality, so
// changing the layout would orphan those already stored.
QString TZuliDMContaRecebida::ChaveRecebimento(int codigoEscrit, const QString& numeroDcto, int seq) {
  return QStringLiteral("CR%1%2%3")
      .arg(codigoEscrit, 4, 10, QLatin1Char('0'))
      .arg(numeroDcto, -15, QLatin1Char(' '))
      .arg(seq, 4, 10, QLatin1Char('0'));
}

bool TZuliDMContaRecebida::Editando() const {
  const DataSetState s = nClientDataSet.state();
  return s == DataSetState::Insert || s == DataSetState::Edit;
}

// Answers from the first source that knows the document: the receivables read ahead for the batch,
// the batch's cache by document, the one remembered for the row being edited, and last the table.
// The answer is a copy, so a caller may keep it after the caches are emptied.
TZuliDMContaRecebida::ContaReceber TZuliDMContaRecebida::PegarContaReceber(int codigoEscrit,
                                                                           const QString& numeroDcto) const {
  ContaReceber c;
  if (numeroDcto.isEmpty()) return c;
  if (const ContaDoLote* doLote = PegarContaDoLote(codigoEscrit, numeroDcto)) return *doLote->conta;
  // While one row is typed or imported its receivable does not change under
  // it; in a batch it serves the row's save too (a receipt changes only its
  // status), and the rows of a batch posted before their save each read theirs once.
  const bool editando = Editando() || FEmLote;
  // This key holds the document exactly as given, trailing blanks included, unlike ChaveConta.
  // ConhecerContasReceber therefore stores a receivable once per spelling, and AtualizarStatus
  // must build the same text to remove it.
  const QString chaveLote = FEmLote ? QString::number(codigoEscrit) + QChar(0x1F) + numeroDcto : QString();
  if (FEmLote) {
    const auto lida = FContasLote.constFind(chaveLote);
    if (lida != FContasLote.constEnd()) return **lida;
  } else if (editando && FContaLida && FEscritLido == codigoEscrit && FDctoLido == numeroDcto) {
    return *FContaLida;
  }
  // Remembers a miss as well, as a receivable with achou false, so an unknown document is asked of
  // the table once per batch or per edited row. Outside both, nothing is kept and the next call
  // reads again.
  const auto lembrar = [&]() -> const ContaReceber& {
    if (FEmLote) {
      FContasLote.insert(chaveLote, std::make_shared<const ContaReceber>(c));
    } else if (editando) {
      FContaLida = std::make_shared<const ContaReceber>(c);
      FEscritLido = codigoEscrit;
      FDctoLido = numeroDcto;
    }
    return c;
  };
  const auto linha = nDMConexao().PrimeiraLinha(
      QStringLiteral("select %1 from CONTARECEBER CR where CR.CODIGOESCRIT = ? and CR.NUMERODCTOCR = ?")
          .arg(QLatin1String(ColunasContaReceber)),
      {codigoEscrit, numeroDcto});
  if (!linha) return lembrar();
  c = LerConta(*linha, 0);
  return lembrar();
}

// Takes nine consecutive values starting at i, in the order of ColunasContaReceber. Use 0 when the
// selection starts with those columns and 1 when the document number precedes them. Adding or
// moving a column there means changing the offsets here and the row widths in both batch readers.
TZuliDMContaRecebida::ContaReceber TZuliDMContaRecebida::LerConta(const QVariantList& v, int i) {
  ContaReceber c;
  c.achou = true;
  c.emissao = v.value(i).toDate();
  c.vencimento = v.value(i + 1).toDate();
  c.valor = dec(v.value(i + 2));
  c.status = v.value(i + 3).toInt();
  c.cliente = v.value(i + 4).toInt();
  c.caixaConta = v.value(i + 5).toInt();
  c.plano = v.value(i + 6).toInt();
  // Both series and number must be present; with just one of them the receivable is treated as not
  // invoiced, and its plan stays open to typing.
  c.faturada = !v.value(i + 7).isNull() && !v.value(i + 8).isNull();
  return c;
}

// Null when no batch was read ahead or the document is not in it, and callers then take the
// ordinary path. The pointer leads into the hash, so it must not be held across an insertion or a
// removal there.
TZuliDMContaRecebida::ContaDoLote* TZuliDMContaRecebida::PegarContaDoLote(int codigoEscrit,
                                                                          const QString& numeroDcto) const {
  if (!FContasDoLote) return nullptr;
  const auto it = FContasDoLote->contas.find(ChaveConta(codigoEscrit, numeroDcto));
  return it == FContasDoLote->contas.end() ? nullptr : &*it;
}

// Reads in advance what the rows of a batch would each ask for: the receivable, its next sequence,
// the total received and whether the document's link accepts it. It does nothing outside batch
// mode. The result is built aside and put in place at the end, so a failing read leaves the
// previous state untouched.
void TZuliDMContaRecebida::LerContasDoLote(const QList<QPair<int, QString>>& documentos) {
  if (!FEmLote) return;
  garantirCampos();
  auto lote = std::make_unique<ContasDoLote>();
  QMap<int, QStringList> porEscritorio;
  QSet<QString> vistas;
  // Empty documents and repeats are dropped, and the rest grouped by office, because the statement
  // below takes one office at a time.
  for (const auto& [escrit, documento] : documentos)
    if (!documento.isEmpty() && !vistas.contains(ChaveConta(escrit, documento))) {
      vistas.insert(ChaveConta(escrit, documento));
      porEscritorio[escrit] << documento;
    }
  // A statement of a fixed size, prepared once and its text made once: the last document fills a short part.
  constexpr int PorComando = 20;
  QStringList marcas;
  for (int i = 0; i < PorComando; ++i) marcas << QStringLiteral("?");
  // Twelve columns come back: 0 is the document, 1 to 9 are those LerConta takes, 10 is the
  // highest stored sequence and 11 the values plus discounts received. The two subqueries answer 0
  // for a receivable without receipts.
  const QString sql =
      QStringLiteral(
          "select CR.NUMERODCTOCR, %1,"
          " (select coalesce(max(B.SEQCR), 0) from CONTARECEBIDA B where B.CODIGOESCRIT ="
          " CR.CODIGOESCRIT and B.NUMERODCTOCR = CR.NUMERODCTOCR),"
          " (select cast(coalesce(sum(B.VALORRCTOCR), 0) + coalesce(sum(B.DESCONTORCTOCR), 0) as"
          " varchar(40)) from CONTARECEBIDA B where B.CODIGOESCRIT = CR.CODIGOESCRIT and"
          " B.NUMERODCTOCR = CR.NUMERODCTOCR) from CONTARECEBER CR where CR.CODIGOESCRIT = ? and CR.NUMERODCTOCR"
          " in (%2)")
          .arg(QLatin1String(ColunasContaReceber), marcas.join(QStringLiteral(", ")));
  // With 45 documents in one office this runs three times; the third run binds the remaining 5 and
  // then the last of them 15 more times. Repeats inside the "in" list add no rows to the answer.
  for (auto it = porEscritorio.constBegin(); it != porEscritorio.constEnd(); ++it)
    for (int inicio = 0; inicio < it.value().size(); inicio += PorComando) {
      QVariantList binds{it.key()};
      binds.reserve(PorComando + 1);
      for (int i = inicio; i < inicio + PorComando; ++i)
        binds << it.value().at(std::min(i, int(it.value().size()) - 1));
      nDMConexao().LerSelecao(sql, binds, [&](QSqlQuery& q) {
        while (q.next()) {
          QVariantList v;
          v.reserve(12);
          for (int i = 0; i < 12; ++i) v << q.value(i);
          ContaDoLote c;
          c.conta = std::make_shared<const ContaReceber>(LerConta(v, 1));
          // A highest stored sequence of 3 makes the next 4; with no receipts the 0 makes it 1.
          c.proximaSeq = v.value(10).toLongLong() + 1;
          // Both totals start from what is stored and then grow separately, one in
          // nClientDataSetAfterPost and the other in AtualizarStatus.
          c.recebidoPostado = c.recebidoGravado = dec(v.value(11));
          // Keyed by the document as the table returned it; ChaveConta drops trailing blanks, so
          // the spelling used in a row still finds it. A document without a receivable gets no
          // entry here.
          lote->contas.insert(ChaveConta(it.key(), v.value(0).toString()), c);
        }
      });
    }
  // The document's link, asked for the batch a part at a time: a hash per
  // document is some 2.7 KB, 54 MiB for 20,000 asked at once.
  constexpr qsizetype PorPergunta = 500;
  QList<QHash<QString, QVariant>> registros;
  // These pointers stay good while they are collected because the loop below adds nothing to the
  // hash and removes nothing from it.
  QList<ContaDoLote*> perguntadas;
  const auto perguntar = [&] {
    const QList<std::optional<bool>> achadas = ExistemNaLigacao(QStringLiteral("NUMERODCTOCR"), registros);
    // Answers are matched to the receivables by position. If an answer is absent, ligacao stays
    // without a value, and LigacaoConhecida leaves that document to the base.
    for (int i = 0; i < perguntadas.size(); ++i) perguntadas[i]->ligacao = achadas.value(i);
    registros.clear();
    perguntadas.clear();
  };
  for (auto it = lote->contas.begin(); it != lote->contas.end(); ++it) {
    // Takes the key apart again: the part before the separator is the office, and everything after
    // it the document, without trailing blanks.
    registros << QHash<QString, QVariant>{{QStringLiteral("CODIGOESCRIT"), it.key().section(QChar(0x1F), 0, 0).toInt()},
                                          {QStringLiteral("NUMERODCTOCR"), it.key().section(QChar(0x1F), 1)}};
    perguntadas << &*it;
    // 1,200 receivables are asked as 500, 500 and 200; the last part is sent after the loop.
    if (registros.size() == PorPergunta) perguntar();
  }
  if (!registros.isEmpty()) perguntar();
  // Taken from Definicao and not from Tabela, because the process variant clears the link's
  // filter: there soEmAberto stays false, and a receivable received in full does not refuse a
  // further receipt.
  for (const ColumnDef& c : Definicao().campos)
    if (c.name == QLatin1String("NUMERODCTOCR")) lote->soEmAberto = c.link && c.link->filter;
  FContasDoLote = std::move(lote);
}

// Answers the document's link from the batch, sparing a query per row. Other fields, documents
// outside the batch and links without an answer go to the base.
std::optional<bool> TZuliDMContaRecebida::LigacaoConhecida(const Field& campo) {
  if (!FContasDoLote || campo.name() != QLatin1String("NUMERODCTOCR"))
    return TnDMClientDataSet::LigacaoConhecida(campo);
  const ContaDoLote* c = PegarContaDoLote(nClientDataSet["CODIGOESCRIT"].asInteger(), campo.asString());
  if (!c || !c->ligacao) return TnDMClientDataSet::LigacaoConhecida(campo);
  // Its filter offers only receivables not received in full: one the batch
  // received in full is refused as a receipt saved after it would be.
  if (*c->ligacao && FContasDoLote->soEmAberto && StatusPorRecebido(c->conta->valor, c->recebidoPostado) == 3)
    return false;
  return c->ligacao;
}

// The base has the first say; a true answer from it ends the matter. After that, just SEQCR of a
// document read for the batch is numbered here, and false leaves the numbering to the platform.
bool TZuliDMContaRecebida::DMAutoIncrementarCheck(Field& campo) {
  if (TnDMClientDataSet::DMAutoIncrementarCheck(campo)) return true;
  if (!FContasDoLote || campo.name() != QLatin1String("SEQCR")) return false;
  const Dataset& ds = nClientDataSet;
  // Reads the next number without advancing it; nClientDataSetAfterPost does that, so a row that
  // is cancelled before its post uses none up.
  const ContaDoLote* c = PegarContaDoLote(ds["CODIGOESCRIT"].asInteger(), ds["NUMERODCTOCR"].asString());
  // Past the column's range the platform numbers it, and refuses it.
  if (!c || c->proximaSeq > std::numeric_limits<qint16>::max()) return false;
  campo.setValue(c->proximaSeq);
  return true;
}

// Brings the batch's counters up to date after each post, so the next row of the same document
// sees this one although it is not saved yet.
void TZuliDMContaRecebida::nClientDataSetAfterPost() {
  TnDMClientDataSet::nClientDataSetAfterPost();
  if (!FContasDoLote) return;
  const Dataset& ds = nClientDataSet;
  ContaDoLote* c = PegarContaDoLote(ds["CODIGOESCRIT"].asInteger(), ds["NUMERODCTOCR"].asString());
  if (!c) return;
  // The maximum respects a sequence that came with the row: with 4 expected and a row posted as 9,
  // the next is 10; a row posted as 2 leaves 4 as it was.
  c->proximaSeq = std::max<qint64>(c->proximaSeq, ds["SEQCR"].asInteger() + 1);
  c->recebidoPostado += ds["VALORRCTOCR"].asDecimal() + ds["DESCONTORCTOCR"].asDecimal();
}

// Values plus discounts of the document's stored receipts; while a stored
// receipt is edited, without its own value and discount.
Decimal TZuliDMContaRecebida::SomaValorRecebido(bool semEsteRecebimento) const {
  const Dataset& ds = nClientDataSet;
  QString sql = QStringLiteral(
      "select coalesce(sum(VALORRCTOCR), 0) + coalesce(sum(DESCONTORCTOCR), 0) from CONTARECEBIDA"
      " where CODIGOESCRIT = ? and NUMERODCTOCR = ?");
  QVariantList binds{ds["CODIGOESCRIT"].asInteger(), ds["NUMERODCTOCR"].asString()};
  UpdateKind kind;
  // The row counts as stored when it is neither a pending insertion nor in insert state and its
  // sequence has an old value. A new receipt has nothing in the table to leave out, so the sum is
  // then taken whole.
  const bool guardado = !(ds.updateStatus(kind) && kind == UpdateKind::Insert) && ds.state() != DataSetState::Insert &&
                        !ds["SEQCR"].oldValue().isNull();
  if (semEsteRecebimento && guardado) {
    sql += QStringLiteral(" and SEQCR <> ?");
    // Excluded by the old sequence, the one the table holds, since the current one may have been
    // changed in the row.
    binds << ds["SEQCR"].oldValue();
  }
  const auto linha = nDMConexao().PrimeiraLinha(sql, binds);
  return linha ? dec(linha->value(0)) : Decimal();
}

// Empties the caches both on entering and on leaving the batch, so nothing read for one file
// serves another. Calling it again after LerContasDoLote or LerContasReceber throws away what they
// read. The -1 matches no office and makes the next settings read go to the table.
void TZuliDMContaRecebida::SetRecebimentosEmLote(bool v) {
  FEmLote = v;
  FContasDoLote.reset();
  FEscritIntegracao = -1;
  FPlanosCaixaConta.clear();
  FContasPlano.clear();
  FTiposGrupo.clear();
  FContaLida.reset();
  FContasLote.clear();
}

// Loads the office's integration flag and its four default plans into the fields used by
// ConfigurarCampo, the document's exit handler and the after-record hook. An office without
// settings gives an empty list: integration off and the plans zero.
void TZuliDMContaRecebida::LerConfiguracaoEscritorio(int codigoEscrit) {
  // A batch reads each office's settings once.
  if (FEmLote && FEscritIntegracao == codigoEscrit) return;
  const QVariantList cfg = nDMSQLDataSet()
                               .PegarValorCampo(QStringLiteral("CFGESCRITORIO"),
                                                QStringLiteral("INTEGRARRCTOCAIXA, CODIGOCAIXAPLANORCTOJURO,"
                                                               " CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTODCTO,"
                                                               " CODIGOCAIXAPLANORCTOTARIFA"),
                                                QStringLiteral("CODIGOESCRIT = ?"), {codigoEscrit})
                               .toList();
  FUsaIntegracao = cfg.value(0).toString().trimmed() == QLatin1String("1");
  FCodigoCaixaPlanoRctoJuro = cfg.value(1).toInt();
  FCodigoCaixaPlanoRctoMulta = cfg.value(2).toInt();
  FCodigoCaixaPlanoRctoDcto = cfg.value(3).toInt();
  FCodigoCaixaPlanoRctoTarifa = cfg.value(4).toInt();
  // Outside a batch the office is not remembered, so a setting changed meanwhile is seen at the
  // next call.
  FEscritIntegracao = FEmLote ? codigoEscrit : -1;
}

// Fields must exist before the cash key's visibility is set, hence garantirCampos ahead of it.
// Without a form, or with one that is not visible, FIntegrarTransacao keeps the value its caller
// gave it.
void TZuliDMContaRecebida::DepoisConfigurar(QObject* form) {
  TnDMClientDataSet::DepoisConfigurar(form);
  FForm = form;
  garantirCampos();
  EdVisibleField(nClientDataSet["CHAVERELACCAIXA"], MostraChaveRelacCaixa());
  FInserirLctoCaixa = true;
  // Typed on a screen, a receipt is never settled in the cash.
  if (form && form->property("visible").toBool()) FIntegrarTransacao = false;
  InserirValores();
}

// The receivable remembered from an earlier edit may have changed since then; dropping it makes
// this edit read its own once and keep that.
void TZuliDMContaRecebida::nClientDataSetBeforeEdit() {
  FContaLida.reset();
  TnDMClientDataSet::nClientDataSetBeforeEdit();
}

// Proposes today and the current office for a typed receipt; an import brings its own values. The
// remembered receivable is dropped first, because setting the fields below already runs
// ConfigurarCampo, which looks a receivable up.
void TZuliDMContaRecebida::nClientDataSetAfterInsert() {
  FContaLida.reset();
  if (!Importacao()) {
    Dataset& ds = nClientDataSet;
    ds["DATARCTOCR"].setValue(Clock::current().today());
    const int escrit = gCodigoEscrit();
    if (escrit != 0) ds["CODIGOESCRIT"].setValue(escrit);
    // The settings are read now so that the office's default plans are at hand when the document
    // is typed.
    if (!ds["CODIGOESCRIT"].isNull()) LerConfiguracaoEscritorio(ds["CODIGOESCRIT"].asInteger());
  }
  TnDMClientDataSet::nClientDataSetAfterInsert();
}

namespace {

// The fields the hook below reacts to, as bits: every field set calls it, and
// one lookup of the name costs less than comparing it with each of them.
enum CampoRecebimento : unsigned {
  cNumero = 1u << 0,
  cValor = 1u << 1,
  cData = 1u << 2,
  cEscrit = 1u << 3,
  cMulta = 1u << 4,
  cJuro = 1u << 5,
  cTarifa = 1u << 6,
  cDesconto = 1u << 7,
  cDevolver = 1u << 8,
};

// Gives the field's bit, or 0 for a field the hook does not react to. The exact name is tried
// first; the upper-case copy is made just for a name containing a lower-case letter.
unsigned QualCampo(const Field& campo) {
  static const QHash<QString, unsigned> nomes{
      {QStringLiteral("NUMERODCTOCR"), cNumero},   {QStringLiteral("VALORRCTOCR"), cValor},
      {QStringLiteral("DATARCTOCR"), cData},       {QStringLiteral("CODIGOESCRIT"), cEscrit},
      {QStringLiteral("MULTARCTOCR"), cMulta},     {QStringLiteral("JURORCTOCR"), cJuro},
      {QStringLiteral("VALORTARIFA"), cTarifa},    {QStringLiteral("DESCONTORCTOCR"), cDesconto},
      {QStringLiteral("VALORDEVOLVER"), cDevolver}};
  const QString& nome = campo.name();
  const auto it = nomes.constFind(nome);
  if (it != nomes.cend()) return it.value();
  for (QChar c : nome)
    if (c.isLower()) return nomes.value(nome.toUpper(), 0);
  return 0;
}

}  // namespace

// Central reaction to a field change. A null campo means the whole row: the enabling rules are all
// applied again, but no exit handler runs, as eh answers false for it. Exit handlers set fields
// themselves and so come back here; FNaSaida stops them from starting one another.
void TZuliDMContaRecebida::ConfigurarCampo(Field* campo) {
  TnDMClientDataSet::ConfigurarCampo(campo);
  if (!nClientDataSet.active()) return;
  Dataset& ds = nClientDataSet;
  const unsigned qual = campo ? QualCampo(*campo) : 0;
  const auto eh = [campo, qual](unsigned c) { return campo && (qual & c) != 0; };
  // What the screen does on leaving a field, while a receipt is typed.
  if (!Importacao() && !FNaSaida && Editando()) {
    // Runs before the enabling rules further down, so those see the amounts, account and plans the
    // handler proposed.
    if (eh(cNumero)) nClientDataSetNUMERODCTOCRDefIntExit();
    if (eh(cValor)) {
      FRecalcularSomaValorRcdo = true;
      nClientDataSetVALORRCTOCRDefIntExit();
    }
    if (eh(cData)) nClientDataSetDATARCTOCRDefIntExit();
  }
  // Must precede the plan rules, which depend on FUsaIntegracao: after a change of office they
  // have to follow the new office's setting.
  if ((!campo || eh(cEscrit)) && !ds["CODIGOESCRIT"].isNull())
    LerConfiguracaoEscritorio(ds["CODIGOESCRIT"].asInteger());
  if (!campo || eh(cValor | cNumero | cEscrit)) {
    // Read only here: an import sets every field of every row.
    const ContaReceber cr = PegarContaReceber(ds["CODIGOESCRIT"].asInteger(), ds["NUMERODCTOCR"].asString());
    // An unknown document is the link's to refuse.
    Field& plano = ds["CODIGOCAIXAPLANOCR"];
    // The plan of the main value applies with integration on and a receivable that did not come
    // from an invoice. It becomes required only once the document is found.
    EdEnabledField(plano, FUsaIntegracao && !cr.faturada);
    EdRequiredField(plano, FUsaIntegracao && cr.achou && !cr.faturada);
  }
  // Pairs each extra amount with its plan. With integration on, a fine of 5.00 enables and
  // requires CODIGOCAIXAPLANOCRMULTA; back at 0.00 it is disabled and optional again. A change of
  // office re-evaluates the four pairs, because the setting may differ.
  const struct {
    unsigned campo;
    const char* valor;
    const char* plano;
  } encargos[] = {{cMulta, "MULTARCTOCR", "CODIGOCAIXAPLANOCRMULTA"},
                  {cJuro, "JURORCTOCR", "CODIGOCAIXAPLANOCRJURO"},
                  {cTarifa, "VALORTARIFA", "CODIGOCAIXAPLANOTARIFA"},
                  {cDesconto, "DESCONTORCTOCR", "CODIGOCAIXAPLANOCRDCTO"}};
  for (const auto& e : encargos)
    if (!campo || eh(e.campo | cEscrit)) {
      const bool usa = FUsaIntegracao && !ds[QLatin1String(e.valor)].asDecimal().isZero();
      EdEnabledField(ds[QLatin1String(e.plano)], usa);
      EdRequiredField(ds[QLatin1String(e.plano)], usa);
    }
  if (!campo || eh(cValor | cDevolver)) {
    // The credit's service and date go with a credit.
    const bool credito = ds["VALORDEVOLVER"].asDecimal().sign() > 0;
    for (const char* c : {"CODIGOSERVICOESCRITDEV", "DATADEVVALOR"}) {
      // Without a credit, the service and the date stay enabled as long as they hold something,
      // but they are not required.
      EdEnabledField(ds[QLatin1String(c)], credito || !ds[QLatin1String(c)].isNull());
      EdRequiredField(ds[QLatin1String(c)], credito);
    }
  }
  if (PodeConfigurarVisual() && !Importacao() && !ds.isEmpty())
    FormatarNomeDataCadastro(ds["CODIGOUSUARIO"], ds["DATAHORALCTO"], FForm);
  if (!campo || eh(cNumero | cEscrit)) InserirValores();
}

// Runs when the document is left: works out what is still open and proposes the value, the cash
// account, the date and the office's plans. In an insertion it refuses a document with nothing
// left to receive.
void TZuliDMContaRecebida::nClientDataSetNUMERODCTOCRDefIntExit() {
  if (!Editando()) return;
  Dataset& ds = nClientDataSet;
  FNaSaida = true;
  // Released by a guard because this handler throws on an empty or settled document; a flag left
  // set would keep the exit handlers from running for the rest of the session.
  const auto fim = qScopeGuard([this] { FNaSaida = false; });
  const QString documento = ds["NUMERODCTOCR"].asString();
  if (documento.trimmed().isEmpty())
    throw EnField(QStringLiteral("NUMERODCTOCR"), Vdconsts::text("ZuliSDctoNaoPodeSerNulo"));
  const int escrit = ds["CODIGOESCRIT"].asInteger();
  const ContaReceber cr = PegarContaReceber(escrit, documento);
  // True leaves out the stored receipt being edited; otherwise its own amount would reduce the
  // open balance proposed for it.
  FSomaValor = SomaValorRecebido(true);
  FValorConta = cr.valor;
  // A receivable of 100.00 with 30.00 already received proposes 70.00; with 120.00 received the
  // balance is brought up to zero and not proposed as negative.
  Decimal aberto = FValorConta - FSomaValor;
  if (aberto.sign() < 0) aberto = Decimal();
  // Set while FNaSaida is on, so the value's own exit handler does not run and no discount is
  // worked out at this point.
  ds["VALORRCTOCR"].setValue(aberto.toVariant());
  // Refused in an insertion only: an edited receipt of a receivable already covered by others must
  // still open.
  if (aberto.sign() <= 0 && ds.state() == DataSetState::Insert)
    throw EnField(QStringLiteral("NUMERODCTOCR"), Vdconsts::text("ZuliSContaPagarReceberEstaPaga"));
  // The receivable's cash account, else its client's contract's.
  Field& conta = ds["CODIGOCAIXACONTA"];
  // Cleared first, so that changing the document does not leave the previous one's account behind
  // when the new one has none.
  conta.clear();
  int caixa = cr.caixaConta;
  if (caixa == 0 && cr.cliente != 0)
    caixa = nDMSQLDataSet()
                .PegarValorCampo(QStringLiteral("SERVICOCONTRATO"), QStringLiteral("CODIGOCAIXACONTA"),
                                 QStringLiteral("CODIGOESCRIT = ? and CODIGOCLIENTE = ?"), {escrit, cr.cliente})
                .toInt();
  if (caixa != 0) conta.setValue(caixa);
  // The due date replaces the date proposed at insertion; a receivable without one leaves that
  // date alone.
  if (cr.vencimento.isValid()) ds["DATARCTOCR"].setValue(cr.vencimento);
  if (FUsaIntegracao) {
    // Zero in the office's settings means no default plan, and the field is cleared instead of
    // storing a plan 0.
    const auto plano = [&ds](const char* c, int v) {
      if (v > 0)
        ds[QLatin1String(c)].setValue(v);
      else
        ds[QLatin1String(c)].clear();
    };
    plano("CODIGOCAIXAPLANOCRJURO", FCodigoCaixaPlanoRctoJuro);
    plano("CODIGOCAIXAPLANOCRMULTA", FCodigoCaixaPlanoRctoMulta);
    plano("CODIGOCAIXAPLANOCRDCTO", FCodigoCaixaPlanoRctoDcto);
    plano("CODIGOCAIXAPLANOTARIFA", FCodigoCaixaPlanoRctoTarifa);
  }
  Field& planoValor = ds["CODIGOCAIXAPLANOCR"];
  EdEnabledField(planoValor, FUsaIntegracao && !cr.faturada);
  EdRequiredField(planoValor, FUsaIntegracao && cr.achou && !cr.faturada);
}

void TZuliDMContaRecebida::CalcularValorDevolver() {
  Dataset& ds = nClientDataSet;
  FSomaValor = SomaValorRecebido(true);
  const ContaReceber cr = PegarContaReceber(ds["CODIGOESCRIT"].asInteger(), ds["NUMERODCTOCR"].asString());
  FValorConta = cr.valor;
  FValorDev = Nutil::RoundValor(cr.valor - (FSomaValor + ds["VALORRCTOCR"].asDecimal()), 2);
  const bool credito = FValorDev.sign() < 0;
  for (const char* c : {"DATADEVVALOR", "CODIGOSERVICOESCRITDEV"}) {
    EdEnabledField(ds[QLatin1String(c)], credito);
    EdRequiredField(ds[QLatin1String(c)], credito);
  }
  // Without a credit, the service and date are emptied together with the amount, so a credit from
  // an earlier typing does not reach InserirServicoVariavelDevolucao.
  if (!credito) {
    ds["DATADEVVALOR"].clear();
    ds["CODIGOSERVICOESCRITDEV"].clear();
    ds["VALORDEVOLVER"].setValue(Decimal().toVariant());
  } else {
    ds["VALORDEVOLVER"].setValue((-FValorDev).toVariant());
    // The receipt's date is just a proposal: a refund date already typed is kept when the value
    // changes again.
    if (ds["DATADEVVALOR"].isNull()) ds["DATADEVVALOR"].setValue(ds["DATARCTOCR"].value());
  }
  FRecalcularSomaValorRcdo = false;
}

void TZuliDMContaRecebida::nClientDataSetVALORRCTOCRDefIntExit() {
  if (!Editando()) return;
  FNaSaida = true;
  const auto fim = qScopeGuard([this] { FNaSaida = false; });
  // Must come first: the sum and the receivable's value used below are the ones it has just read.
  CalcularValorDevolver();
  Dataset& ds = nClientDataSet;
  // With a value of 100.00, 30.00 stored and 50.00 typed, 80.00 is paid and 20.00 becomes the
  // proposed discount. When the receivable is covered, the discount stays as it was.
  const Decimal pago = ds["VALORRCTOCR"].asDecimal() + FSomaValor;
  // The rest is proposed as a discount; the user lowers it for a partial receipt.
  if (pago < FValorConta) ds["DESCONTORCTOCR"].setValue((FValorConta - pago).toVariant());
}

void TZuliDMContaRecebida::nClientDataSetDATARCTOCRDefIntExit() {
  if (!Editando()) return;
  const Field& data = nClientDataSet["DATARCTOCR"];
  // An empty date is not checked against the period here; the column's required rule covers it.
  if (!data.isNull()) Zulisfuncoes_u::VerificarPeriodoSelecionado(data.asDate());
}

// Rebuilds the panel's data from nothing, so a document that is not found leaves its dates,
// amounts and status blank instead of showing the previous one's.
void TZuliDMContaRecebida::InserirValores() {
  // The document's panel is the screen's: a batch has none to show it.
  if (FEmLote) return;
  const Dataset& ds = nClientDataSet;
  Informacoes info;
  if (ds.active()) {
    const QString documento = ds["NUMERODCTOCR"].asString();
    const ContaReceber cr = PegarContaReceber(ds["CODIGOESCRIT"].asInteger(), documento);
    info.titulo = QStringLiteral("Informações do Documento: ") + documento;
    info.dataEmissao = TextoData(cr.emissao);
    info.dataVencimento = TextoData(cr.vencimento);
    info.valorTotal = TextoValor(cr.valor);
    if (cr.achou) {
      // Sums the stored receipts, the edited one included; an amount being typed does not show
      // here until it is saved.
      const auto linha = nDMConexao().PrimeiraLinha(
          QStringLiteral("select coalesce(sum(VALORRCTOCR), 0) + coalesce(sum(DESCONTORCTOCR), 0) from CONTARECEBIDA"
                         " where CODIGOESCRIT = ? and NUMERODCTOCR = ?"),
          {ds["CODIGOESCRIT"].asInteger(), documento});
      info.valorRecebido = linha ? TextoValor(dec(linha->value(0))) : QString();
    }
    const char* const situacoes[] = {"", "Aberto", "Parcial", "Total"};
    // Status 1 to 3 indexes the texts above; another value leaves the situation blank and keeps
    // the index within the array.
    if (cr.status >= 1 && cr.status <= 3) info.situacao = QString::fromLatin1(situacoes[cr.status]);
  } else {
    info.titulo = QStringLiteral("Informações sobre a conta baixada");
  }
  FInformacoes = info;
  InformacoesAlteradas();
}

void TZuliDMContaRecebida::ConfigurarAutoValor(Field* campo) {
  // The base stamps the writer and the moment.
  TnDMClientDataSet::ConfigurarAutoValor(campo);
  if (campo) return;
  Dataset& ds = nClientDataSet;
  // The order of the tests matters: with integration off the origin is 4 even for an import;
  // otherwise an import gets 3 and a typed receipt 2. It is stamped when the whole row is
  // configured, not for a single field.
  ds["ORIGEMDADO"].setValue(!FIntegrarTransacao ? 4 : (Importacao() ? 3 : 2));
}

// Checks one plan of the row, where an empty plan passes because whether it is required is decided
// in ConfigurarCampo. The account must exist, must not have TIPOCONTA 1, and must not belong to a
// group whose configured type is 1. In a batch, accounts and group types are looked up once.
void TZuliDMContaRecebida::ValidarPlano(const char* nome) const {
  const Field& plano = nClientDataSet[QLatin1String(nome)];
  if (plano.isNull()) return;
  const int codigo = static_cast<int>(plano.asInteger());
  // Outside a batch this is the end iterator, so the test below fails and the table is read.
  const auto guardada = FEmLote ? FContasPlano.constFind(codigo) : FContasPlano.constEnd();
  const QVariant conta =
      guardada != FContasPlano.constEnd()
          ? *guardada
          : nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCONTA"), QStringLiteral("TIPOCONTA, CLASSIFCONTA"),
                                            QStringLiteral("CODIGOCONTA = ?"), {codigo});
  // An account that was not found is remembered too, so further rows naming it are refused without
  // another query.
  if (FEmLote) FContasPlano.insert(codigo, conta);
  if (conta.isNull())
    throw EnField(plano.name(), QStringLiteral("Contas do Plano de Despesas e Receitas não informados. Acesse "
                                               "Configurações \\ Configuração Escritório informe e após realize a "
                                               "importação novamente."));
  const QVariantList lida = conta.toList();
  if (lida.value(0).toInt() == 1) throw EnField(plano.name(), Vdconsts::text("ZuliSTipoCaixaPlanoCaixaConta"));
  const QString grupo = lida.value(1).toString().trimmed().left(1);
  // The group's column comes from the fixed list: a classification that does
  // not start with 1-9 names no configured group.
  const int digito = grupo.isEmpty() ? 0 : grupo.at(0).digitValue();
  // Classification "3.1.02" gives digit 3 and column TIPOGRUPO3, at index 2. An empty
  // classification gives 0 and a letter -1; both leave here before the array is indexed.
  if (digito < 1 || digito > 9) return;
  const auto tipoGuardado = FEmLote ? FTiposGrupo.constFind(digito) : FTiposGrupo.constEnd();
  const QVariant tipo = tipoGuardado != FTiposGrupo.constEnd()
                            ? *tipoGuardado
                            : nDMSQLDataSet().PegarValorCampo(QStringLiteral("KUXCFGCONTA"),
                                                              QString::fromLatin1(ColunasTipoGrupo[digito - 1]), {});
  if (FEmLote) FTiposGrupo.insert(digito, tipo);
  if (!tipo.isNull() && tipo.toInt() == 1)
    throw EnField(plano.name(), Vdconsts::text("ZuliSTipoGrupoPlanoCaixaContaRes", grupo));
}

// Users without the right post only inside their office's window; each
// office's window is its own, and an open end has no upper limit.
void TZuliDMContaRecebida::ValidarLimiteUsuario() {
  const Session& sessao = Session::current();
  // The window does not apply without a logged session, nor to a user who holds the right.
  if (!sessao.logado() || sessao.temDireito(QStringLiteral("dirLctoFatur"))) return;
  const int escrit = nClientDataSet["CODIGOESCRIT"].asInteger();
  // The last office's window is kept, so consecutive rows of one office share a single read; a row
  // of another office replaces it.
  if (escrit != FEscritLimites) {
    const QVariantList limites =
        nDMSQLDataSet()
            .PegarValorCampo(QStringLiteral("ESCRITORIO"), QStringLiteral("DATAINICIALFATUSU, DATAFINALFATUSU"),
                             QStringLiteral("CODIGOESCRIT = ?"), {escrit})
            .toList();
    FDataInicial = limites.value(0).toDate();
    FDataFinal = limites.value(1).toDate();
    FEscritLimites = escrit;
  }
  if (!FDataInicial.isValid()) {
    FEscritLimites = -1;  // read again once the office has its window
    throw Error(Vdconsts::text("ZuliSPeriodoFatUsuNaoEspecificado"));
  }
  const QDate data = nClientDataSet["DATARCTOCR"].asDate();
  // Both ends are inclusive: a receipt dated on the first or the last day is accepted.
  if (data < FDataInicial || (FDataFinal.isValid() && data > FDataFinal))
    throw Error(Vdconsts::text("SekoSDataLctoForaDoLimiteUsu", TextoData(FDataInicial), TextoData(FDataFinal)));
}

// Runs the base's checks first and then the receipt's own. An import skips three of them, namely
// the open balance, the issue date and the selected period; the credit's service, the plans and
// the user's window are checked for imported rows as well.
void TZuliDMContaRecebida::ValidarDado() {
  TnDMClientDataSet::ValidarDado();
  const Dataset& ds = nClientDataSet;
  const ContaReceber cr = PegarContaReceber(ds["CODIGOESCRIT"].asInteger(), ds["NUMERODCTOCR"].asString());
  // Example for the next check: value 100.00 with 30.00 stored leaves 70.00 open, so 50.00 plus a
  // discount of 20.00 passes and a discount of 21.00 is refused. A receipt without discount is not
  // held to this limit, since its excess becomes a credit.
  const Decimal valor = ds["VALORRCTOCR"].asDecimal(), desconto = ds["DESCONTORCTOCR"].asDecimal();
  // Against what is still open, this receipt's own earlier value and discount left out.
  if (!Importacao() && desconto.sign() > 0 &&
      Nutil::RoundValor(valor + desconto, 2) > Nutil::RoundValor(cr.valor - SomaValorRecebido(true), 2))
    throw EnField(QStringLiteral("DESCONTORCTOCR"),
                  QStringLiteral("Valor aberto é menor que valor do recebimento somado ao desconto"));
  if (!Importacao() && cr.emissao.isValid() && ds["DATARCTOCR"].asDate() < cr.emissao)
    throw EnField(QStringLiteral("DATARCTOCR"), Vdconsts::text("ZuliSRecebimentoMenorEmissao"));
  const Field& servico = ds["CODIGOSERVICOESCRITDEV"];
  if (!servico.isNull()) {
    const QVariant tipo =
        nDMSQLDataSet().PegarValorCampo(QStringLiteral("SERVICOESCRIT"), QStringLiteral("TIPOSERVICO"),
                                        QStringLiteral("CODIGOSERVICOESCRIT = ?"), {servico.asInteger()});
    // A service that does not exist is refused in the same way as one whose type is not -2.
    if (tipo.isNull() || tipo.toInt() != -2)
      throw EnField(servico.name(), Vdconsts::text("ZuliSCodigoServicoEscritDev"));
  }
  if (!Importacao() && !Session::current().ModoTeste()) {
    const SelectionParams& sel = TnSelecao::GetParams();
    const QDate inicio = sel.value(QStringLiteral("DATARCTOCR_MAIORIGUAL")).toDate();
    const QDate fim = sel.value(QStringLiteral("DATARCTOCR_MENORIGUAL")).toDate();
    const QDate data = ds["DATARCTOCR"].asDate();
    // Each bound counts only when it was selected, and a date equal to a bound is accepted.
    if ((inicio.isValid() && data < inicio) || (fim.isValid() && data > fim))
      throw EnField(QStringLiteral("DATARCTOCR"),
                    Vdconsts::text("ZuliSPeriodoSelecionado", TextoData(inicio), TextoData(fim)));
  }
  for (const char* plano : {"CODIGOCAIXAPLANOCR", "CODIGOCAIXAPLANOCRMULTA", "CODIGOCAIXAPLANOCRJURO",
                            "CODIGOCAIXAPLANOCRDCTO", "CODIGOCAIXAPLANOTARIFA"})
    ValidarPlano(plano);
  ValidarLimiteUsuario();
}

// A settlement code above zero is what marks a receipt as integrated; zero means it has none.
bool TZuliDMContaRecebida::VerificarRecebimentoIntegrado(int codigoEscrit, const QString& numeroDcto, int seq) const {
  return kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(codigoEscrit, numeroDcto, seq) > 0;
}

// Only the process that settles receipts, or the transaction that owns the
// settlement, may change an integrated receipt: anywhere else the receipt and
// its cash would part.
void TZuliDMContaRecebida::ValidarEdicaoIntegrada(int codigoEscrit, const QString& numeroDcto, int seq) const {
  // Either mode lifts the guard, because the caller then carries the settlement along with the
  // receipt.
  if (FIntegrarTransacao || FEdicaoPelaTransacao) return;
  if (VerificarRecebimentoIntegrado(codigoEscrit, numeroDcto, seq))
    throw Error(
        QStringLiteral("Não é possível editar ou excluir um recebimento integrado ao caixa a partir desta "
                       "tela. Para isso, você deve utilizar a área de trabalho"));
}

// Refuses when the row is deleted, ahead of the save; the before-record hook applies the same
// guard again when the deletion is written.
void TZuliDMContaRecebida::nClientDataSetBeforeDelete() {
  TnDMClientDataSet::nClientDataSetBeforeDelete();
  const Dataset& ds = nClientDataSet;
  ValidarEdicaoIntegrada(ds["CODIGOESCRIT"].asInteger(), ds["NUMERODCTOCR"].asString(), ds["SEQCR"].asInteger());
}

// Starts a save clean: no settlement object from an earlier one and no old messages. In a batch
// the remembered receivable survives, as the rows being saved are the ones it was read for.
void TZuliDMContaRecebida::nClientDataSetBeforeApplyUpdates() {
  TnDMClientDataSet::nClientDataSetBeforeApplyUpdates();
  FIntegracaoKuxRecebCR.reset();
  if (!FEmLote) FContaLida.reset();
  FErros.clear();
}

void TZuliDMContaRecebida::nClientDataSetAfterApplyUpdates() {
  TnDMClientDataSet::nClientDataSetAfterApplyUpdates();
  // In test mode the other open modules are not refreshed; otherwise those that show receivables,
  // receipts, credits or cash accounts are told to reread.
  if (Session::current().ModoTeste()) return;
  for (const char* classe : {"TZuliDMServicoVariavel", "TZuliDMContaReceber", "TZuliDMCaixaConta",
                             "TZuliDCContaReceber", "TZuliDCContaRecebida"})
    AtualizarDM(QLatin1String(classe));
}

// Fills the settlement from the saved row's values and prepares it. One object serves the rows of
// an apply, so the properties are assigned again for each row; one left out could carry over the
// previous receipt's value.
void TZuliDMContaRecebida::CriarTransacao(const Delta& delta) {
  if (!FIntegracaoKuxRecebCR) FIntegracaoKuxRecebCR = std::make_unique<kux::TZuliIntegracaoKuxRecebCR>();
  kux::TZuliIntegracaoKuxRecebCR& i = *FIntegracaoKuxRecebCR;
  // Saved in the row's hook: whatever fails there undoes the row's level (or
  // the apply's, or its caller's), the settlement's writes with it.
  i.NivelDoChamador = true;
  const auto v = [&delta](const char* c) { return delta.PegarValorDelta(QLatin1String(c)); };
  i.CodigoEscrit = v("CODIGOESCRIT").toInt();
  i.NumeroDctoCR = v("NUMERODCTOCR").toString();
  i.SeqCR = v("SEQCR").toInt();
  i.DataRcto = v("DATARCTOCR").toDate();
  const Decimal valor = dec(v("VALORRCTOCR")), desconto = dec(v("DESCONTORCTOCR"));
  // Value and discount together: 50.00 with 20.00 gives 70.00, and a receipt made up of a discount
  // alone, 0.00 with 20.00, gives 20.00.
  i.ValorRecebido = valor.isZero() ? desconto : valor + desconto;
  i.ValorMulta = dec(v("MULTARCTOCR"));
  i.ValorJuro = dec(v("JURORCTOCR"));
  i.ValorTarifa = dec(v("VALORTARIFA"));
  i.ValorDesconto = desconto;
  i.ValorDevolver = dec(v("VALORDEVOLVER"));
  i.Observacao = v("OBSERVRCTO").toString();
  i.CodigoCaixaPlanoCR = v("CODIGOCAIXAPLANOCR").toInt();
  i.CodigoServicoEscritDev = v("CODIGOSERVICOESCRITDEV").toInt();
  i.CodigoCaixaPlanoMulta = v("CODIGOCAIXAPLANOCRMULTA").toInt();
  i.CodigoCaixaPlanoJuro = v("CODIGOCAIXAPLANOCRJURO").toInt();
  i.CodigoCaixaPlanoDesconto = v("CODIGOCAIXAPLANOCRDCTO").toInt();
  i.CodigoCaixaPlanoTarifa = v("CODIGOCAIXAPLANOTARIFA").toInt();
  const int caixaConta = v("CODIGOCAIXACONTA").toInt();
  // As in ValidarPlano, the end iterator outside a batch forces the read; in a batch each cash
  // account's plan is looked up once.
  const auto guardado = FEmLote ? FPlanosCaixaConta.constFind(caixaConta) : FPlanosCaixaConta.constEnd();
  if (guardado != FPlanosCaixaConta.constEnd()) {
    i.CodigoCaixaPlanoCaixaConta = *guardado;
  } else {
    i.CodigoCaixaPlanoCaixaConta =
        nDMSQLDataSet()
            .PegarValorCampo(QStringLiteral("CAIXACONTA"), QStringLiteral("CODIGOCAIXAPLANO"),
                             QStringLiteral("CODIGOCAIXACONTA = ?"), {caixaConta})
            .toInt();
    if (FEmLote) FPlanosCaixaConta.insert(caixaConta, i.CodigoCaixaPlanoCaixaConta);
  }
  // Without a refund service there is nothing to look up, and the plan is 0.
  i.CodigoCaixaPlanoServicoDev =
      i.CodigoServicoEscritDev == 0
          ? 0
          : nDMSQLDataSet()
                .PegarValorCampo(QStringLiteral("SERVICOESCRIT"), QStringLiteral("CODIGOCAIXAPLANO"),
                                 QStringLiteral("CODIGOSERVICOESCRIT = ?"), {i.CodigoServicoEscritDev})
                .toInt();
  i.OrigemDado = 1;
  // Storing is left to SalvarTransacao, called from the after-record hook once the receipt's own
  // row has been written.
  i.Importar();
}

void TZuliDMContaRecebida::nDataSetProviderBeforeUpdateRecord(const Delta& delta, bool& applied) {
  TnDMClientDataSet::nDataSetProviderBeforeUpdateRecord(delta, applied);
  const int escrit = delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")).toInt();
  const QString documento = delta.PegarValorDelta(QStringLiteral("NUMERODCTOCR")).toString();
  const int seq = delta.PegarValorDelta(QStringLiteral("SEQCR")).toInt();
  // Leaves before the guard, so a row where just the stamps differ can be saved even when the
  // receipt is integrated.
  if (!AlteraRecebimento(delta)) return;
  // A new receipt has no settlement yet: only a stored one is guarded.
  if (delta.kind() != UpdateKind::Insert) ValidarEdicaoIntegrada(escrit, documento, seq);
  if (!FIntegrarTransacao) return;
  // A modification replaces the settlement: the stored one is deleted here and a new one built
  // below. A deletion stops after the first step, an insertion starts at the second.
  if (delta.kind() != UpdateKind::Insert)
    kux::TZuliIntegracaoKuxUtil::DeletarTransacao(
        escrit, kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(escrit, documento, seq));
  if (delta.kind() != UpdateKind::Delete) CriarTransacao(delta);
}

// The receipt's credits: found by the receipt's key, refused once billed.
void TZuliDMContaRecebida::ExcluirServicoVariavelDevolucao(const Delta& delta, int cliente, const QString& chave) {
  const int escrit = delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")).toInt();
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select SERIENS, NUMERONS from SERVICOVARIAVEL where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and"
                     " OBSERVSERVVAR = ?"),
      {escrit, cliente, chave});
  // The rows are all read before anything is deleted, so a single billed credit refuses the
  // operation with the others still in place.
  bool existe = false;
  while (q.next()) {
    existe = true;
    // A filled series or a number is enough to count the credit as billed.
    if (!q.value(0).toString().trimmed().isEmpty() || !q.value(1).isNull())
      throw EnField(QStringLiteral("CODIGOSERVICOESCRITDEV"), Vdconsts::text("ZuliSExclusaoServicoVariavel"));
  }
  if (existe)
    nDMConexao().ExecuteDirect(
        QStringLiteral(
            "delete from SERVICOVARIAVEL where CODIGOESCRIT = ? and CODIGOCLIENTE = ? and OBSERVSERVVAR = ?"),
        {escrit, cliente, chave});
}

// Writes the overpayment as a variable service of the client. For a credit of 30.00 the quantity
// is 1 and both the unit and total values are 30.00.
void TZuliDMContaRecebida::InserirServicoVariavelDevolucao(const Delta& delta, int cliente, const QString& chave) {
  const auto v = [&delta](const char* c) { return delta.PegarValorDelta(QLatin1String(c)); };
  const Decimal credito = dec(v("VALORDEVOLVER"));
  const QVariant servico = v("CODIGOSERVICOESCRITDEV"), data = v("DATADEVVALOR");
  // Only a credit writes a variable service: the change service a bank return
  // fills without a credit writes nothing.
  if (servico.isNull() || data.isNull() || credito.sign() <= 0) return;
  const int escrit = v("CODIGOESCRIT").toInt();
  // Numbered within office, client, service and date, so a second credit for the same service on
  // the same day gets the next sequence.
  const qint64 seq = nDMSQLDataSet().PegarProximoCodigo(
      QStringLiteral("SERVICOVARIAVEL"), QStringLiteral("SEQSERVVAR"),
      QStringLiteral("CODIGOESCRIT = ? and CODIGOCLIENTE = ? and CODIGOSERVICOESCRIT = ? and DATASERVVAR = ?"), 0, 1,
      {escrit, cliente, servico.toInt(), data.toDate()});
  // Series and number go in as null, which is what ExcluirServicoVariavelDevolucao takes as not
  // yet billed, and the receipt's key goes into OBSERVSERVVAR, where it looks the credit up.
  nDMConexao().ExecuteDirect(
      QStringLiteral("insert into SERVICOVARIAVEL (CODIGOESCRIT, CODIGOCLIENTE, CODIGOSERVICOESCRIT, DATASERVVAR,"
                     " SEQSERVVAR, SERIENS, NUMERONS, QTDADESERVVAR, VALORUNITSERVVAR, VALORTOTALSERVVAR,"
                     " OBSERVSERVVAR, CODIGOUSUARIO, DATAHORALCTO, ORIGEMDADO) values (?, ?, ?, ?, ?, null, null, 1,"
                     " ?, ?, ?, ?, ?, ?)"),
      {escrit, cliente, servico.toInt(), data.toDate(), seq, credito.toVariant(), credito.toVariant(), chave,
       nDataSetProvider.conexao().codigoUsuario(), Clock::current().now(), Importacao() ? 3 : 1});
}

// Two ways to the same status. For a receipt inserted in a batch that was read ahead, the known
// totals give it without summing the table; in the other cases the database computes it from the
// stored receipts.
void TZuliDMContaRecebida::AtualizarStatus(const Delta& delta, int codigoEscrit, const QString& numeroDcto) {
  if (ContaDoLote* c = PegarContaDoLote(codigoEscrit, numeroDcto)) {
    if (delta.kind() == UpdateKind::Insert) {
      // The batch knows what the receivable has received.
      c->recebidoGravado += dec(delta.PegarValorDelta(QStringLiteral("VALORRCTOCR"))) +
                            dec(delta.PegarValorDelta(QStringLiteral("DESCONTORCTOCR")));
      const QString sql =
          QStringLiteral("update CONTARECEBER set STATUSCR = ? where CODIGOESCRIT = ? and NUMERODCTOCR = ?");
      const QVariantList valores{StatusPorRecebido(c->conta->valor, c->recebidoGravado), codigoEscrit, numeroDcto};
      // Prepared at the first insertion of the batch and reused with new values. The three values
      // are bound in the order of the statement's markers: status, office, document.
      if (!FContasDoLote->status) FContasDoLote->status = std::make_unique<TnComandoEmMassa>(nDMConexao(), sql);
      TnComandoEmMassa& status = *FContasDoLote->status;
      for (int i = 0; i < valores.size(); ++i) status.set(i, valores.at(i));
      try {
        status.executar();
      } catch (const EFalhaBanco&) {
        // Passed on at once, with no second attempt.
        throw;
      } catch (const EBancoDados& e) {
        // With the connection lost, a repeat could not succeed, so the error goes straight up.
        if (EhConexaoPerdida(e.ErroBanco())) throw;
        // Refused: once more by the statement path, whose error the receipt tells.
        nDMConexao().ExecuteDirect(sql, valores);
      }
      return;
    }
    // A stored receipt changed: the table says again.
    FContasDoLote->contas.remove(ChaveConta(codigoEscrit, numeroDcto));
  }
  // Open (1) with nothing received, received in full (3) once the values and
  // discounts reach the receivable's value, else partly (2): one statement.
  nDMConexao().ExecuteDirect(
      QStringLiteral("update CONTARECEBER CR set STATUSCR = (select case when coalesce(sum(B.VALORRCTOCR), 0) +"
                     " coalesce(sum(B.DESCONTORCTOCR), 0) <= 0 then 1 when coalesce(sum(B.VALORRCTOCR), 0) +"
                     " coalesce(sum(B.DESCONTORCTOCR), 0) >= coalesce(CR.VALORCR, 0) then 3 else 2 end from"
                     " CONTARECEBIDA B where B.CODIGOESCRIT = CR.CODIGOESCRIT and B.NUMERODCTOCR = CR.NUMERODCTOCR)"
                     " where CR.CODIGOESCRIT = ? and CR.NUMERODCTOCR = ?"),
      {codigoEscrit, numeroDcto});
  // What was read before this status is not kept past it.
  FContaLida.reset();
  // The key must be spelled as in PegarContaReceber, or the old status would go on being served
  // for the rest of the batch.
  if (FEmLote) FContasLote.remove(QString::number(codigoEscrit) + QChar(0x1F) + numeroDcto);
}

// Finishes the receipt after its row is written: settlement, credit, status and panel, in that
// order. Raising from here undoes the row together with what was written so far, so the parts stay
// consistent.
void TZuliDMContaRecebida::nDataSetProviderAfterUpdateRecord(const Delta& delta) {
  TnDMClientDataSet::nDataSetProviderAfterUpdateRecord(delta);
  const int escrit = delta.PegarValorDelta(QStringLiteral("CODIGOESCRIT")).toInt();
  const QString documento = delta.PegarValorDelta(QStringLiteral("NUMERODCTOCR")).toString();
  const int seq = delta.PegarValorDelta(QStringLiteral("SEQCR")).toInt();
  // A batch reads each office's settings once.
  if (FEmLote)
    LerConfiguracaoEscritorio(escrit);
  else
    FUsaIntegracao = nDMSQLDataSet()
                         .PegarValorCampo(QStringLiteral("CFGESCRITORIO"), QStringLiteral("INTEGRARRCTOCAIXA"),
                                          QStringLiteral("CODIGOESCRIT = ?"), {escrit})
                         .toString()
                         .trimmed() == QLatin1String("1");
  const QString chave = ChaveRecebimento(escrit, documento, seq);
  // Read before AtualizarStatus, which drops the remembered receivable; the credit's rows are
  // searched and written under this client.
  const int cliente = PegarContaReceber(escrit, documento).cliente;
  // Nothing that matters to the cash, the credit or the status changed, so just the panel is
  // refreshed.
  if (!AlteraRecebimento(delta)) {
    InserirValores();
    return;
  }
  // The old credit has to go before the new one is inserted: both carry the same key, and in the
  // opposite order the deletion would take the new one too.
  if (delta.kind() != UpdateKind::Insert) {
    if (FIntegrarTransacao)
      kux::TZuliIntegracaoKuxUtil::DeletarTransacao(
          escrit, kux::TZuliIntegracaoKuxUtil::CodigoAcertoRecebimento(escrit, documento, seq));
    ExcluirServicoVariavelDevolucao(delta, cliente, chave);
  }
  if (delta.kind() != UpdateKind::Delete) {
    // The object exists only if the before-record hook built it for this apply, so it is tested
    // along with the two modes.
    if (FUsaIntegracao && FIntegrarTransacao && FIntegracaoKuxRecebCR) FIntegracaoKuxRecebCR->SalvarTransacao();
    InserirServicoVariavelDevolucao(delta, cliente, chave);
  }
  // Comes after the row's own write, because the statement path sums the receipts as the table
  // holds them, this one included.
  AtualizarStatus(delta, escrit, documento);
  InserirValores();
}

void TZuliDMContaRecebida::DoReconcileErrorContaRecebida(const Delta&, const QString& erro, UpdateKind,
                                                         ReconcileAction& acao) {
  // Many rows refused for the same reason leave a single message; the list is emptied when the
  // next save begins.
  if (!FErros.contains(erro)) FErros << erro;
  acao = ReconcileAction::Skip;
}

void TZuliDMContaRecebida::nDataSetProviderReconcileError(const Delta& delta, const QString& erro, UpdateKind kind,
                                                          ReconcileAction& acao) {
  TnDMClientDataSet::nDataSetProviderReconcileError(delta, erro, kind, acao);
  // Called after the base, so in a process its choice to skip is the one that stands. On a screen
  // the base's action is kept.
  if (FReconcileProprio) DoReconcileErrorContaRecebida(delta, erro, kind, acao);
}

// ---- the variant for processes ----

TZuliDMContaRecebidaTransacao::TZuliDMContaRecebidaTransacao(QObject* parent) : TZuliDMContaRecebida(parent) {
  // Opens empty: the rows are only those its caller appends.
  SetPerfCadNaoTrazNadaManual(2);
}

// A copy of the register's table in which the document's link stays but loses its filter, so a
// process can bring a receipt for a receivable already received in full. The shared definition is
// not touched.
const RegisterDef& TZuliDMContaRecebidaTransacao::Definicao() const {
  static const RegisterDef def = [] {
    RegisterDef d = Tabela();
    for (ColumnDef& c : d.campos)
      if (c.name == QLatin1String("NUMERODCTOCR") && c.link) c.link->filter = {};
    return d;
  }();
  return def;
}

// Puts the module in process mode; call it before the first InserirRecebimento and end with
// FinalizarRecebimentos. Integration and import modes are set before the dataset opens, and the
// batch mode comes last. Receivables have to be read ahead after this call, since entering the
// batch empties the caches.
void TZuliDMContaRecebidaTransacao::IniciarRecebimentos() {
  SetIntegrarTransacao(true);
  SetImportacao(true);
  SetPodeConfigurarVisual(false);
  SetInserirLctoCaixa(true);
  FReconcileProprio = true;
  if (nClientDataSet.active())
    Refresh();
  else
    Abrir();
  SetAutoInsert(false);
  SetProcessoRetorno(true);
  // A file's many receipts: the office and cash account each row names are looked up once.
  SetImportacaoEmLote(true);
  SetRecebimentosEmLote(true);
}

// Reads the receivables of one office ahead into the batch's cache by document. Unlike
// LerContasDoLote it brings no sequences or totals, so numbering and status keep using the table.
// It does nothing outside a batch.
void TZuliDMContaRecebida::LerContasReceber(int codigoEscrit, const QStringList& documentos) {
  if (!FEmLote) return;
  QStringList distintos;
  QSet<QString> vistos;
  for (const QString& d : documentos)
    if (!d.isEmpty() && !vistos.contains(ChaveConta(codigoEscrit, d))) {
      vistos.insert(ChaveConta(codigoEscrit, d));
      distintos << d;
    }
  // A statement of a fixed size, prepared once: the last part repeats its last document.
  constexpr int PorComando = 50;
  QString marcas;
  for (int i = 0; i < PorComando; ++i) marcas += i ? QStringLiteral(", ?") : QStringLiteral("?");
  const QString sql = QStringLiteral(
                          "select CR.NUMERODCTOCR, %1 from CONTARECEBER CR where CR.CODIGOESCRIT = ? and"
                          " CR.NUMERODCTOCR in (%2)")
                          .arg(QLatin1String(ColunasContaReceber), marcas);
  QVariantList linhas;
  // With 70 documents there are two runs: the second binds the remaining 20 and repeats the last
  // one 30 times.
  for (qsizetype inicio = 0; inicio < distintos.size(); inicio += PorComando) {
    QVariantList binds{codigoEscrit};
    for (qsizetype i = inicio; i < inicio + PorComando; ++i) binds << distintos.at(std::min(i, distintos.size() - 1));
    nDMConexao().LerSelecao(sql, binds, [&](QSqlQuery& q) {
      while (q.next()) {
        QVariantList v;
        v.reserve(10);
        // Ten values: the document, then the nine LerConta takes from position 1.
        for (int i = 0; i < 10; ++i) v << q.value(i);
        // Wrapped so that the row goes in as one element; appending the bare list would join its
        // ten values to the outer one.
        linhas << QVariant(std::move(v));
      }
    });
  }
  // Passes the documents as received and not the reduced list, because each spelling needs its own
  // entry in the cache.
  ConhecerContasReceber(codigoEscrit, documentos, linhas);
}

// Stores receivables already read, by LerContasReceber or by a caller with rows of its own. Each
// row must hold the document first and then the columns of ColunasContaReceber. Documents without
// a row are not recorded, so PegarContaReceber still asks the table for them.
void TZuliDMContaRecebida::ConhecerContasReceber(int codigoEscrit, const QStringList& documentos,
                                                 const QVariantList& linhas) {
  if (!FEmLote) return;
  // Each document as the rows will name it, by the table's comparison (trailing blanks aside).
  QHash<QString, QStringList> comoNomeado;
  for (const QString& d : documentos) {
    if (d.isEmpty()) continue;
    // If the rows name both "A1" and "A1 ", the two share one key here and each is cached under
    // its own spelling, pointing to the same receivable.
    QStringList& nomes = comoNomeado[ChaveConta(codigoEscrit, d)];
    if (!nomes.contains(d)) nomes << d;
  }
  for (const QVariant& linha : linhas) {
    const QVariantList v = linha.toList();
    const auto nomes = comoNomeado.constFind(ChaveConta(codigoEscrit, v.value(0).toString()));
    if (nomes == comoNomeado.constEnd()) continue;
    const auto conta = std::make_shared<const ContaReceber>(LerConta(v, 1));
    for (const QString& d : *nomes) FContasLote.insert(QString::number(codigoEscrit) + QChar(0x1F) + d, conta);
  }
}

// Adds one receipt from the caller's map and saves it at once. The next sequence is read from the
// table, so the earlier receipts of the same document must already be saved, which this order of
// work ensures.
int TZuliDMContaRecebidaTransacao::InserirRecebimento(const QVariantMap& r) {
  // Names are compared without regard to case; an absent one gives an empty value, which dec turns
  // into zero for the amounts.
  const auto v = [&r](const char* nome) {
    for (auto it = r.constBegin(); it != r.constEnd(); ++it)
      if (it.key().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) return it.value();
    return QVariant();
  };
  const int escrit = v("CodigoEscrit").toInt();
  const QString documento = v("NumeroDctoCR").toString();
  const qint64 seq = nDMSQLDataSet().PegarProximoCodigo(QStringLiteral("CONTARECEBIDA"), QStringLiteral("SEQCR"),
                                                        QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), 0, 1,
                                                        {escrit, documento});
  Dataset& ds = nClientDataSet;
  // A row already held under this key is not appended a second time; it goes straight to the save
  // below.
  if (!LocalizarChave({escrit, documento, seq})) {
    ds.append();
    ds["CODIGOESCRIT"].setValue(escrit);
    ds["NUMERODCTOCR"].setValue(documento);
    ds["SEQCR"].setValue(seq);
    ds["DATARCTOCR"].setValue(v("DataRctoCR"));
    for (const char* c : {"ValorRctoCR", "MultaRctoCR", "JuroRctoCR", "DescontoRctoCR", "ValorTarifa"})
      ds[QLatin1String(c)].setValue(dec(v(c)).toVariant());
    ds["CODIGOCAIXACONTA"].setValue(v("CodigoCaixaConta"));
    ds["CODIGOUSUARIO"].setValue(nDataSetProvider.conexao().codigoUsuario());
    ds["DATAHORALCTO"].setValue(Clock::current().now());
    ds["ORIGEMDADO"].setValue(3);
    // No credit is written for these receipts: with this at zero, InserirServicoVariavelDevolucao
    // returns early even though the service below may be filled.
    ds["VALORDEVOLVER"].setValue(Decimal().toVariant());
    ds["OBSERVRCTO"].clear();
    ds["DATADEVVALOR"].clear();
    ds["CODIGOCAIXAPLANOCR"].clear();
    const QVariantList cfg =
        nDMSQLDataSet()
            .PegarValorCampo(QStringLiteral("CFGESCRITORIO"),
                             QStringLiteral("CODIGOSERVICOESCRITTROCO, INTEGRARRCTOCAIXA,"
                                            " CODIGOCAIXAPLANORCTOMULTA, CODIGOCAIXAPLANORCTOJURO,"
                                            " CODIGOCAIXAPLANORCTODCTO, CODIGOCAIXAPLANORCTOTARIFA"),
                             QStringLiteral("CODIGOESCRIT = ?"), {escrit})
            .toList();
    if (cfg.value(0).toInt() > 0)
      ds["CODIGOSERVICOESCRITDEV"].setValue(cfg.value(0).toInt());
    else
      ds["CODIGOSERVICOESCRITDEV"].clear();
    // The order must match the settings columns 2 to 5 of the query above: fine, interest,
    // discount, fee. LerConfiguracaoEscritorio reads interest before fine, so the two lists are
    // not interchangeable.
    const char* const planos[] = {"CODIGOCAIXAPLANOCRMULTA", "CODIGOCAIXAPLANOCRJURO", "CODIGOCAIXAPLANOCRDCTO",
                                  "CODIGOCAIXAPLANOTARIFA"};
    if (cfg.value(1).toString().trimmed() == QLatin1String("1")) {
      const QVariantList cr =
          nDMSQLDataSet()
              .PegarValorCampo(QStringLiteral("CONTARECEBER"), QStringLiteral("CODIGOCAIXAPLANO, SERIENS, NUMERONS"),
                               QStringLiteral("CODIGOESCRIT = ? and NUMERODCTOCR = ?"), {escrit, documento})
              .toList();
      // The receivable's own plan is taken only when it has neither series nor number, that is,
      // when no invoice stands behind it.
      if (cr.value(0).toInt() > 0 && cr.value(1).isNull() && cr.value(2).isNull())
        ds["CODIGOCAIXAPLANOCR"].setValue(cr.value(0).toInt());
      for (int i = 0; i < 4; ++i)
        if (cfg.value(2 + i).toInt() > 0)
          ds[QLatin1String(planos[i])].setValue(cfg.value(2 + i).toInt());
        else
          ds[QLatin1String(planos[i])].clear();
    } else {
      for (const char* p : planos) ds[QLatin1String(p)].clear();
    }
    try {
      ds.post();
    } catch (...) {
      // Takes the dataset out of the insertion before the error goes up, so the next receipt can
      // be appended normally.
      ds.cancel();
      throw;
    }
  }
  // A refusal during the save reaches the reconcile hook, which gathers its message in FErros
  // while process mode is on.
  return ApplyUpdates(-1);
}

// Restores the screen behaviour after IniciarRecebimentos and empties the batch's caches. The
// integration and cash-entry modes keep the values set there. It should run after a failure too,
// or the module stays in import and batch mode.
void TZuliDMContaRecebidaTransacao::FinalizarRecebimentos() {
  FReconcileProprio = false;
  SetImportacaoEmLote(false);
  SetRecebimentosEmLote(false);
  SetImportacao(false);
  SetAutoInsert(true);
  SetProcessoRetorno(false);
  SetPodeConfigurarVisual(true);
}

// ---- the lookup ----

const RegisterDef& TZuliDCContaRecebida::Definicao() const {
  static const RegisterDef def = [] {
    RegisterDef d = ConsultaDoCadastro(TZuliDMContaRecebida::Tabela(), QStringLiteral("TZuliDMContaRecebida"));
    // The list of names sets both which columns the lookup shows and their order, whatever their
    // order in the table's definition.
    std::vector<ColumnDef> c;
    for (const char* nome : {"CODIGOESCRIT", "NUMERODCTOCR", "SEQCR", "DATARCTOCR", "VALORRCTOCR", "MULTARCTOCR",
                             "JURORCTOCR", "DESCONTORCTOCR", "VALORTARIFA", "CODIGOCAIXACONTA"})
      for (const ColumnDef& x : d.campos)
        if (x.name == QLatin1String(nome)) {
          c.push_back(x);
          // On the copies, links and required marks are removed: the lookup reads rows and has
          // nothing to validate.
          c.back().link.reset();
          c.back().required = false;
        }
    // The first column is CODIGOESCRIT because it leads the list above; putting another name in
    // front would change the type of the wrong column.
    c.front().type = FieldType::SmallInt;
    d.campos = c;
    d.relatorios.clear();
    return d;
  }();
  return def;
}

namespace {

// The register is on the menu for every office; its own right comes only with
// the office's personalisation library.
void GerarPrincActionRecebida(ActionList& lista, std::function<void(Action&)> handler, const ModuleSet& modulos) {
  // The action is offered only when the Zuli module is present; otherwise the list is left as it
  // was.
  if (!modulos.count(Modulo::Zuli)) return;
  const bool personalizacao = TZuliDMContaRecebida::ExisteBibliotecaPersonalizacao();
  Action a;
  a.Name = QStringLiteral("actTZuliDMContaRecebida");
  a.Category = QLatin1String(ZuliPkMenu::Movimentos02_Financeiro03);
  a.Caption = QStringLiteral("Recebimentos");
  a.Index = 21;
  a.ShortCut = QStringLiteral("Shift+Ctrl+R");
  a.ImageIndex = 187;
  a.VerificaSelecao = QLatin1String(Selecao);
  a.ControlaDemanda = true;
  a.CriarMenu = true;
  // With the library present the action has a right of its own; without it access follows the
  // owner named in the registration below.
  a.ControlaDireito = personalizacao;
  a.OnExecute = std::move(handler);
  lista.add(std::move(a));
}

void GerarPrincActionTransacao(ActionList& lista, std::function<void(Action&)> handler, const ModuleSet& modulos) {
  if (!modulos.count(Modulo::Zuli)) return;
  Action a;
  a.Name = QStringLiteral("actTZuliDMContaRecebidaTransacao");
  a.Category = QLatin1String(ZuliPkMenu::Movimentos02_Financeiro03);
  a.Caption = QStringLiteral("Recebimentos");
  a.Index = 21;
  // Reached by name only: the register's item holds the shortcut.
  a.ImageIndex = 187;
  // Kept off the menu and without a right of its own, since a process opens it by name; its
  // registration names the register as owner.
  a.CriarMenu = false;
  a.ControlaDireito = false;
  a.OnExecute = std::move(handler);
  lista.add(std::move(a));
}

// The registrars are constants at namespace scope, so the classes are registered while the
// program's static data is initialised, with no call from elsewhere.
const ClassRegistrar registro({
    .name = "TZuliDMContaRecebida",
    .kind = "DM",
    .create = fabrica<TZuliDMContaRecebida>,
    .gerarPrincAction = GerarPrincActionRecebida,
    // Without its own right-controlled item, the receivables' right.
    .dono = "TZuliDMContaReceber",
});

// Reached by name only, by the processes that bring receipts.
const ClassRegistrar registroTransacao({
    .name = "TZuliDMContaRecebidaTransacao",
    .kind = "DM",
    .create = fabrica<TZuliDMContaRecebidaTransacao>,
    .gerarPrincAction = GerarPrincActionTransacao,
    .dono = "TZuliDMContaRecebida",
});

// The lookup has a menu entry defined but not created; the entry still carries the period
// selection that opening the receipts asks for.
const ClassRegistrar registroConsulta({
    .name = "TZuliDCContaRecebida",
    .kind = "DC",
    .create = fabrica<TZuliDCContaRecebida>,
    .menus = {{.category = ZuliPkMenu::Movimentos02_Financeiro03_Consultas00,
               .caption = "Recebimentos",
               .index = 18,
               .verificaSelecao = Selecao,
               .criarMenu = false,
               .modules = {Modulo::Zuli}}},
});

}  // namespace
