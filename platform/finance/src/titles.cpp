/*
 * Turns a payable or receivable header into instalment rows and takes those rows out again, along
 * with the promissory notes and boletos tied to receivables. One set of SQL templates serves both
 * kinds of title, with the table and column names filled in from TipoLista. The fields of
 * TnListaTitulos are the input: a caller fills the header values and Titulos, then calls Salvar or
 * RemoverTitulos, which answer false and leave the reason in Mensagem. Boletos are made by a
 * separately registered data module that is created on first need, held in FServicoBoleto for a
 * whole batch and dropped when the batch ends or fails.
 */
#include <platform/datamodule.h>
#include <platform/error.h>
#include <platform/finance/keys.h>
#include <platform/finance/titles.h>
#include <platform/registry.h>

#include <QMetaObject>

namespace kux {

using namespace platform;

// Rounds one share to two decimals, repeats it for all but the last instalment and gives the last
// one whatever remains, so the parts add up to the total exactly. For example, 100.00 in 3 gives
// 33.33, 33.33 and 33.34, while 200.00 in 3 gives 66.67, 66.67 and 66.66. A count of zero or less
// gives an empty vector and avoids the division.
std::vector<Decimal> DividirEmParcelas(const Decimal& total, int parcelas) {
  std::vector<Decimal> saida;
  if (parcelas <= 0) return saida;
  const Decimal parte = total.divide(Decimal(parcelas), 2, Rounding::HalfAwayFromZero);
  Decimal soma;
  // With a single instalment this loop does not run and the remainder below is the whole total.
  for (int i = 0; i < parcelas - 1; ++i) {
    saida.push_back(parte);
    soma += parte;
  }
  saida.push_back(total - soma);
  return saida;
}

// Payables (2) and receivables (1) differ only in their names.
static QString nomes(int tipo, QString sql) {
  // The braces belong to each mark, so replacing {T} cannot touch {TIT}, and the order of the
  // pairs does not matter.
  static const char* const pagar[][2] = {{"{T}", "KUXCONTAPAGAR"},    {"{B}", "KUXCONTAPAGARBAIXA"},
                                         {"{CAB}", "CODIGOPAGARCAB"}, {"{TIT}", "CODIGOPAGAR"},
                                         {"{L}", "KUXACERTOCP"},      {"{X}", "PAG"}};
  static const char* const receber[][2] = {{"{T}", "KUXCONTARECEBER"},    {"{B}", "KUXCONTARECEBERBAIXA"},
                                           {"{CAB}", "CODIGORECEBERCAB"}, {"{TIT}", "CODIGORECEBER"},
                                           {"{L}", "KUXACERTOCR"},        {"{X}", "REC"}};
  // Any tipo other than 1 takes the payable names, which is why Salvar and RemoverTitulos reject
  // values other than 1 and 2 first. With tipo 1, {CAB} becomes CODIGORECEBERCAB and PARCELA{X}
  // becomes PARCELAREC; with tipo 2 they become CODIGOPAGARCAB and PARCELAPAG.
  for (const auto& [de, para] : (tipo == 1 ? receber : pagar)) sql.replace(QLatin1String(de), QLatin1String(para));
  return sql;
}

// The service is looked up in the registry by this name and called by method name, so this code
// compiles without its type and must cope with its absence.
const QString TnListaTitulos::ClasseServicoBoleto = QStringLiteral("TKuxServicoBoleto");

static QString boletoIndisponivel() { return QStringLiteral("Geração de boletos indisponível nesta instalação."); }

bool TnListaTitulos::ServicoBoletoInstalado() { return FindClassInfo(ClasseServicoBoleto) != nullptr; }

// Created once per batch and kept until FinalizarConfiguracoesBoleto, so
// the service can number a whole batch.
DataModule& TnListaTitulos::servicoBoleto() {
  if (!FServicoBoleto) {
    if (!ServicoBoletoInstalado()) throw Error(boletoIndisponivel());
    // Ownership passes from the created pointer to the shared one, whose deleter hands the module
    // to DestruirDataModule.
    FServicoBoleto = std::shared_ptr<DataModule>(CriarDMNovo(ClasseServicoBoleto).release(), DestruirDataModule{});
  }
  DataModule& s = *FServicoBoleto;
  // The header values are set again on each call, not just at creation, so a module kept from an
  // earlier call works with the current fields of the list.
  s.setProperty("CodigoEscrit", CodigoEscrit);
  s.setProperty("CodigoCab", CodigoCab);
  s.setProperty("CodigoPessoaFin", CodigoPessoaFin);
  s.setProperty("CodigoCfgBoleto", CodigoCfgBoleto);
  s.setProperty("DataEmissao", DataEmissao);
  s.setProperty("Observacao", Observacao);
  s.setProperty("Especie", Especie);
  s.setProperty("Serie", Serie);
  s.setProperty("NumeroNF", NumeroNF);
  return s;
}

// Packs one instalment into a map, because the service is reached through the meta-object system
// and does not share the struct with this code. Money goes as text, which keeps its decimal digits
// and avoids a binary floating value. The keys are part of the contract with the service.
static QVariantMap dadosBoleto(const TnTitulosFinanceiro& t) {
  return {{"CodigoEscrit", t.CodigoEscrit}, {"CodigoTitulo", t.CodigoTitulo},
          {"CodigoConta", t.CodigoConta},   {"CodigoPessoaFin", t.CodigoPessoaFin},
          {"Documento", t.Documento},       {"Historico", t.Historico},
          {"DataEmissao", t.DataEmissao},   {"DataVencimento", t.DataVencimento},
          {"Valor", t.Valor.toString()},    {"Juro", t.Juro.toString()},
          {"Multa", t.Multa.toString()},    {"Desconto", t.Desconto.toString()},
          {"Parcela", t.Parcela},           {"CodigoBoleto", t.CodigoBoleto}};
}

// Reached when invokeMethod returns false, which is what Qt answers when the object has no
// invokable method with that name and those argument types.
static void semOperacao(const char* operacao) {
  throw Error(QStringLiteral("%1 não atende %2.").arg(TnListaTitulos::ClasseServicoBoleto, QLatin1String(operacao)));
}

int TnListaTitulos::GerarBoletos(const TnTitulosFinanceiro& titulo) {
  // A service that leaves the result untouched counts as a failure, since zero is refused below.
  // The direct connection runs the call in this thread, so the code is filled in before the next
  // line reads it.
  int codigo = 0;
  if (!QMetaObject::invokeMethod(&servicoBoleto(), "GerarBoletos", Qt::DirectConnection, Q_RETURN_ARG(int, codigo),
                                 Q_ARG(QVariantMap, dadosBoleto(titulo))))
    semOperacao("GerarBoletos");
  if (codigo <= 0) throw Error(QStringLiteral("O boleto da parcela %1 não foi gerado.").arg(titulo.Parcela));
  return codigo;
}

void TnListaTitulos::AtualizarNossoNumero() {
  if (!QMetaObject::invokeMethod(&servicoBoleto(), "AtualizarNossoNumero", Qt::DirectConnection))
    semOperacao("AtualizarNossoNumero");
}

void TnListaTitulos::FinalizarConfiguracoesBoleto() {
  if (!FServicoBoleto) return;  // no batch was started
  // Moving the pointer out first leaves the member empty even if the call below throws, so the
  // next batch starts with a new module. The local pointer keeps this one alive until the function
  // ends, and a second call returns at once.
  const auto servico = std::move(FServicoBoleto);
  if (!QMetaObject::invokeMethod(servico.get(), "FinalizarConfiguracoesBoleto", Qt::DirectConnection))
    semOperacao("FinalizarConfiguracoesBoleto");
}

// Sends the instalments as they stand in the list, without the header fallbacks that Salvar
// applies to account and person. An empty list never creates the service.
void TnListaTitulos::RecriarBoleto() {
  for (const TnTitulosFinanceiro& t : Titulos)
    if (!QMetaObject::invokeMethod(&servicoBoleto(), "RecriarBoleto", Qt::DirectConnection,
                                   Q_ARG(QVariantMap, dadosBoleto(t))))
      semOperacao("RecriarBoleto");
}

// One list shared by the whole process, through which the header module and the plan module
// exchange a plan. It keeps its content between uses, so whoever fills it clears it first.
TnListaTitulos& TnListaTitulos::GetInstance() {
  static TnListaTitulos lista;
  return lista;
}

// A boleto batch in progress outlives the emptied list.
void TnListaTitulos::Clear() {
  // The assignment below replaces every member, so the service pointer is set aside and put back
  // afterwards.
  auto servico = std::move(FServicoBoleto);
  *this = TnListaTitulos();
  FServicoBoleto = std::move(servico);
}

// Inserts one row per entry of Titulos, plus its promissory note and boleto where asked for.
// Failures come back as false with the text in Mensagem. Titulos itself receives the new codes
// only after all the work succeeded, so a failed call leaves the entries as they were.
bool TnListaTitulos::Salvar(TnDMConexao& conexao) {
  Mensagem.clear();
  if (TipoLista != 1 && TipoLista != 2) {
    Mensagem = QStringLiteral("Tipo de lista de títulos inválido.");
    return false;
  }
  // Receivables only: a header that asks for boletos is not written without them.
  const bool comBoleto = TipoLista == 1 && CodigoCfgBoleto > 0;
  // Tested before any key is drawn or row inserted, so a missing service costs no undoing.
  if (comBoleto && !ServicoBoletoInstalado()) {
    Mensagem = boletoIndisponivel();
    return false;
  }
  KeyDrawer chaves(conexao);
  // Results are collected here by index instead of being appended, so running the work again
  // overwrites earlier values and the positions still match Titulos.
  std::vector<int> codigos(Titulos.size(), 0), boletos(Titulos.size(), 0);
  try {
    RetryPolicy politica(conexao);
    politica.Executar(
        [&] {
          for (size_t i = 0; i < Titulos.size(); ++i) {
            const TnTitulosFinanceiro& t = Titulos[i];
            // Throwing leaves the whole work, so one bad instalment refuses the entire list, not
            // just its own row.
            if (t.Valor.sign() <= 0)
              throw Error(QStringLiteral("O valor da parcela %1 deve ser maior que zero.").arg(t.Parcela));
            // Instalment codes run over the whole table.
            const int codigo = static_cast<int>(
                chaves.Proximo(nomes(TipoLista, QStringLiteral("{T}")), nomes(TipoLista, QStringLiteral("{TIT}"))));
            // The value is stored three times, as VALOR, SALDO and NOMINAL, so a new instalment
            // starts with its full amount as balance. An instalment with account or person zero
            // takes the one of the header. The document is cut to 20 characters and the history to
            // 100, and an empty history is stored as null.
            conexao.ExecuteDirect(
                nomes(TipoLista,
                      QStringLiteral("insert into {T} (CODIGOESCRIT, {CAB}, {TIT}, PARCELA{X},"
                                     " DATALANCAMENTO{X}, DATAVENCIMENTO{X}, VALOR{X}, SALDO{X}, NOMINAL{X},"
                                     " SITUACAO{X}, CODIGOCONTA, CODIGOPESSOAFIN, DOCUMENTO{X}, HISTORICO{X},"
                                     " JURO{X}, MULTA{X}, DESCONTO{X}, TARIFA{X}, ORIGEM{X}) values (?, ?, ?,"
                                     " ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?, 0, ?)")),
                {CodigoEscrit, CodigoCab, codigo, t.Parcela, t.DataEmissao, t.DataVencimento, t.Valor.toVariant(),
                 t.Valor.toVariant(), t.Valor.toVariant(), t.CodigoConta ? t.CodigoConta : CodigoConta,
                 t.CodigoPessoaFin ? t.CodigoPessoaFin : CodigoPessoaFin, t.Documento.left(20),
                 t.Historico.isEmpty() ? QVariant() : QVariant(t.Historico.left(100)), t.Juro.toVariant(),
                 t.Multa.toVariant(), t.Desconto.toVariant(), Origem});
            codigos[i] = codigo;
            // Unlike the instalment code above, the note code is drawn with a filter on
            // CODIGOESCRIT.
            if (TipoLista == 1 && Promissoria) {
              // One promissory note per instalment, numbered by the instalment.
              const qint64 nota =
                  chaves.Proximo(QStringLiteral("NOTAPROMISSORIA"), QStringLiteral("CODIGONOTAPROMISSORIA"),
                                 QStringLiteral("CODIGOESCRIT = ?"), {CodigoEscrit});
              conexao.ExecuteDirect(
                  QStringLiteral(
                      "insert into NOTAPROMISSORIA (CODIGOESCRIT, CODIGONOTAPROMISSORIA, VALORPROMISSORIA,"
                      " DATAEMISSAO, DATAVENCIMENTO, NUMERONOTAPROMISSORIA, CODIGOPESSOAFIN) values (?, ?, ?,"
                      " ?, ?, ?, ?)"),
                  {CodigoEscrit, nota, t.Valor.toVariant(), t.DataEmissao, t.DataVencimento, t.Parcela,
                   t.CodigoPessoaFin ? t.CodigoPessoaFin : CodigoPessoaFin});
              // The link back to the note is what RemoverTitulos later reads to find the notes it
              // has to delete.
              conexao.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set CODIGONOTAPROMISSORIA = ? where"
                                                   " CODIGOESCRIT = ? and CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                                    {nota, CodigoEscrit, CodigoCab, codigo});
            }
            if (comBoleto) {
              // The service needs the code of the row just inserted, but Titulos must not change
              // until everything has succeeded, so a completed copy is sent instead.
              TnTitulosFinanceiro comCodigo = t;
              comCodigo.CodigoEscrit = CodigoEscrit;
              comCodigo.CodigoTitulo = codigo;
              if (!comCodigo.CodigoConta) comCodigo.CodigoConta = CodigoConta;
              if (!comCodigo.CodigoPessoaFin) comCodigo.CodigoPessoaFin = CodigoPessoaFin;
              boletos[i] = GerarBoletos(comCodigo);
              conexao.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set CODIGOBOLETO = ? where CODIGOESCRIT = ?"
                                                   " and CODIGORECEBERCAB = ? and CODIGORECEBER = ?"),
                                    {boletos[i], CodigoEscrit, CodigoCab, codigo});
            }
          }
          if (comBoleto) {
            // Runs after the loop, when the boletos of all instalments exist, and before the call
            // that lets go of the service. An error in either step still makes Salvar fail.
            AtualizarNossoNumero();
            FinalizarConfiguracoesBoleto();
          }
        },
        [&] { chaves.Esquecer(); });
  } catch (const std::exception& e) {
    // The platform's own error carries its text as a QString; other exceptions offer only the
    // bytes of what(), read here as UTF-8.
    const auto* p = dynamic_cast<const Error*>(&e);
    Mensagem = p ? p->mensagem() : QString::fromUtf8(e.what());
    // The batch ends also when it failed; the first failure is the one told.
    try {
      FinalizarConfiguracoesBoleto();
    } catch (const std::exception&) {
    }
    return false;
  }
  // Only a successful run gets here, so the codes copied are those of the rows that were written.
  for (size_t i = 0; i < Titulos.size(); ++i) {
    Titulos[i].CodigoTitulo = codigos[i];
    Titulos[i].CodigoEscrit = CodigoEscrit;
    if (comBoleto) Titulos[i].CodigoBoleto = boletos[i];
  }
  return true;
}

// Removes all instalments of one header, or none. It needs only CodigoEscrit, CodigoCab and
// TipoLista to be set. The single commit() stands at the very end, and a refusal or an error
// leaves before reaching it.
bool TnListaTitulos::RemoverTitulos(TnDMConexao& conexao) {
  Mensagem.clear();
  if (TipoLista != 1 && TipoLista != 2) {
    Mensagem = QStringLiteral("Tipo de lista de títulos inválido.");
    return false;
  }
  const QVariantList chave{CodigoEscrit, CodigoCab};
  try {
    TransactionGuard guarda(conexao);
    // Looks for one instalment that forbids the removal: situation 4, a row in the settlement
    // table, or a row in the {L} table. Ordering by instalment number makes the message name the
    // lowest one, so if 2 and 5 are both blocked the user reads about 2.
    QSqlQuery q = conexao.ExecuteQuery(
        nomes(
            TipoLista,
            QStringLiteral("select first 1 P.PARCELA{X}, P.SITUACAO{X} from {T} P where P.CODIGOESCRIT = ? and"
                           " P.{CAB} = ? and (P.SITUACAO{X} = 4 or exists (select 1 from {B} B where B.CODIGOESCRIT ="
                           " P.CODIGOESCRIT and B.{CAB} = P.{CAB} and B.{TIT} = P.{TIT}) or exists (select 1 from {L} A"
                           " where A.CODIGOESCRIT = P.CODIGOESCRIT and A.{CAB} = P.{CAB} and A.{TIT} = P.{TIT}))"
                           " order by P.PARCELA{X}")),
        chave);
    if (q.next()) {
      Mensagem =
          q.value(1).toInt() == 4
              ? QStringLiteral("A parcela %1 foi negociada: os títulos não podem ser removidos.")
                    .arg(q.value(0).toInt())
              : (TipoLista == 1 ? QStringLiteral("A parcela %1 tem recebimento: os títulos não podem ser removidos.")
                                : QStringLiteral("A parcela %1 tem pagamento: os títulos não podem ser removidos."))
                    .arg(q.value(0).toInt());
      return false;
    }
    if (TipoLista == 1) {
      // Their promissory notes go with them.
      QSqlQuery n = conexao.ExecuteQuery(QStringLiteral("select CODIGONOTAPROMISSORIA from KUXCONTARECEBER where"
                                                        " CODIGOESCRIT = ? and CODIGORECEBERCAB = ? and"
                                                        " CODIGONOTAPROMISSORIA is not null"),
                                         chave);
      // The codes are read into a list before the update below, which empties the very column they
      // come from. The links are cleared before the notes go, so no instalment points at a deleted
      // note.
      QVariantList notas;
      while (n.next()) notas << n.value(0);
      conexao.ExecuteDirect(
          QStringLiteral("update KUXCONTARECEBER set CODIGONOTAPROMISSORIA = null where CODIGOESCRIT = ?"
                         " and CODIGORECEBERCAB = ?"),
          chave);
      for (const QVariant& nota : notas)
        conexao.ExecuteDirect(QStringLiteral("delete from NOTAPROMISSORIA where CODIGOESCRIT = ? and"
                                             " CODIGONOTAPROMISSORIA = ?"),
                              {CodigoEscrit, nota});
      // And their boletos, through the service that made them: none is left behind.
      QSqlQuery b =
          conexao.ExecuteQuery(QStringLiteral("select CODIGOBOLETO from KUXCONTARECEBER where CODIGOESCRIT = ?"
                                              " and CODIGORECEBERCAB = ? and CODIGOBOLETO is not null"
                                              " order by PARCELAREC"),
                               chave);
      QList<int> codigosBoleto;
      while (b.next()) codigosBoleto << b.value(0).toInt();
      // The service is asked for only when there is a boleto to delete, so titles without boletos
      // can be removed where it is not installed. Where boletos exist and it is missing,
      // servicoBoleto throws and the removal is refused.
      if (!codigosBoleto.isEmpty()) {
        conexao.ExecuteDirect(QStringLiteral("update KUXCONTARECEBER set CODIGOBOLETO = null where CODIGOESCRIT = ? and"
                                             " CODIGORECEBERCAB = ?"),
                              chave);
        DataModule& servico = servicoBoleto();
        for (int codigo : codigosBoleto)
          if (!QMetaObject::invokeMethod(&servico, "ExcluirBoleto", Qt::DirectConnection, Q_ARG(int, codigo)))
            semOperacao("ExcluirBoleto");
        // The module was needed for these deletions only, so it is let go here without the closing
        // call of a generation batch.
        FServicoBoleto.reset();
      }
    }
    conexao.ExecuteDirect(nomes(TipoLista, QStringLiteral("delete from {T} where CODIGOESCRIT = ? and {CAB} = ?")),
                          chave);
    guarda.commit();
  } catch (const std::exception& e) {
    // Drops a service that a failed deletion left behind, so that a later batch does not inherit
    // it.
    FServicoBoleto.reset();
    const auto* p = dynamic_cast<const Error*>(&e);
    Mensagem = p ? p->mensagem() : QString::fromUtf8(e.what());
    return false;
  }
  return true;
}

}  // namespace kux
