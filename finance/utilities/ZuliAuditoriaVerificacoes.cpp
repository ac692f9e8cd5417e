/*
 * Builds the SQL of the audit checks and turns their findings into headings, messages and the
 * record to open. Chosen groups become pairs of check number and payment form, and each pair
 * becomes one query with its binds, group and table list. The columns CHAVE, DESCR and DOC of a
 * result row correspond to the k, d and doc of the message builder, and CHAVE is also what the
 * opening key is made from. Checks are named by enumerators in the SQL and by the literals 0 to 18
 * elsewhere, so both must keep the same values.
 */
#include "ZuliAuditoriaVerificacoes.h"

#include <QRegularExpression>

namespace zuli::auditoria {

namespace {

const QChar q = u'"';

// The columns every check yields, typed alike so that the union takes them.
QString Colunas(const QString& chave, const QString& descr, int grupo, int aud, const QString& doc) {
  // The first arg call fills %1 and %2 in one pass; the later ones each fill the lowest marker
  // left. A column expression must therefore contain no percent sign followed by a digit.
  // MontarVerificacao reads the group back from the text "CAST(n AS INTEGER) GRUPO", so that
  // wording must change in both places or in neither.
  return QStringLiteral(
             "CAST(%1 AS VARCHAR(100)) CHAVE, CAST(%2 AS VARCHAR(200)) DESCR, CAST(%3 AS INTEGER) GRUPO,"
             " CAST(%4 AS INTEGER) AUD, CAST(%5 AS VARCHAR(200)) DOC")
      .arg(chave, descr)
      .arg(grupo)
      .arg(aud)
      .arg(doc);
}

const QString Vazio = QStringLiteral("''");

// An invoice as its series and number read: "A-12".
QString SerieNumero(const QString& alias) { return QStringLiteral("%1.SERIENS || '-' || %1.NUMERONS").arg(alias); }

// Debits less credits of the linked entries, each sum at two places. An
// entry carrying both accounts counts in both sums.
const QString Diferenca = QStringLiteral(
    "CAST(SUM(CASE WHEN E.CONTADEBITO IS NOT NULL AND E.CONTADEBITO <> 0 THEN E.VALORLCTOCTB ELSE 0 END)"
    " AS NUMERIC(15,2)) - CAST(SUM(CASE WHEN E.CONTACREDITO IS NOT NULL AND E.CONTACREDITO <> 0"
    " THEN E.VALORLCTOCTB ELSE 0 END) AS NUMERIC(15,2))");

QString LancamentosDe(const QString& ligacao) {
  return QStringLiteral(
             " JOIN KUXLCTOCTB E ON E.CODIGOESCRIT = %1.CODIGOESCRIT AND E.KUXCHAVELCTOCTB = %1.KUXCHAVELCTOCTB")
      .arg(ligacao);
}

// An analytic account whose group (its classification's first character)
// is configured as a statement group.
QString ContaResultado(const QString& conta) {
  // The nine branches choose the configuration column by the first character: an account
  // classified "3.1.01" is judged by G.TIPOGRUPO3. A first character outside 1 to 9 matches no
  // branch, so the CASE gives null and the account is left out. The query that uses this must join
  // KUXCFGCONTA as G.
  QString casos;
  for (int k = 1; k <= 9; ++k) casos += QStringLiteral(" WHEN '%1' THEN G.TIPOGRUPO%1").arg(k);
  return QStringLiteral("%1.TIPOCONTA = 2 AND (CASE {SUBSTRING(%1.CLASSIFCONTA, 1, 1)}%2 END) = 3").arg(conta, casos);
}

// Starts with AND, so it can only follow an existing condition. An account that has a table of
// another type is still reported, because just the requested type counts.
QString SemTabelaDoTipo(const QString& conta, int tipo) {
  return QStringLiteral(
             " AND NOT EXISTS (SELECT 1 FROM KUXCONTATABELACTB T WHERE T.CODIGOCONTA = %1.CODIGOCONTA"
             " AND T.TIPOCONTACTB = %2)")
      .arg(conta)
      .arg(tipo);
}

// Chart accounts of a transaction's lines without the table of one type.
QString ContaDeLinhaSemTabela(int aud, int finalidade, int tipoMov, int tipoTabela) {
  // The transaction is part of the selected columns, so DISTINCT keeps one row per account and
  // transaction: an account used in two transactions is reported twice, once with each document.
  QString sql = QStringLiteral("SELECT DISTINCT ") +
                Colunas("C.CODIGOCONTA", "C.DESCRCONTA", tgaMovimentosAreaTrabalho, aud, "X.CODIGOACERTO") +
                " FROM KUXACERTOCX X JOIN KUXACERTO A ON A.CODIGOESCRIT = X.CODIGOESCRIT AND A.CODIGOACERTO ="
                " X.CODIGOACERTO JOIN KUXCONTA C ON C.CODIGOCONTA = X.CODIGOCONTA"
                " WHERE A.CODIGOESCRIT = :ESCRIT AND A.DATAACERTO BETWEEN :INI AND :FIM AND A.FINALIDADEACERTO = " +
                QString::number(finalidade);
  // Zero means that lines of either direction are taken; -1 or 1 restricts them to one.
  if (tipoMov != 0) sql += QStringLiteral(" AND X.TIPOMOVCAIXA = %1").arg(tipoMov);
  return sql + SemTabelaDoTipo("C", tipoTabela);
}

// Gives the query with the named markers :ESCRIT, :INI and :FIM, which MontarVerificacao replaces.
// Table names must be in capitals right after FROM or JOIN, or TabelasDe will miss them. Only the
// invoice balance check uses vistaPrazo.
QString TextoVerificacao(int aud, int vistaPrazo) {
  switch (aud) {
    // A client without any address is reported too, since NOT EXISTS looks just for one marked as
    // default.
    case ttaClienteSemEnderPadrao:
      return "SELECT DISTINCT " +
             Colunas("C.CODIGOCLIENTE", "C.RAZAOSOCIALCLIENTE", tgaCadastrosPessoas, aud, SerieNumero("N")) +
             " FROM CLIENTE C JOIN SERVICONOTA N ON N.CODIGOCLIENTE = C.CODIGOCLIENTE"
             " WHERE N.CODIGOESCRIT = :ESCRIT AND N.DATAEMISSAONS BETWEEN :INI AND :FIM"
             " AND NOT EXISTS (SELECT 1 FROM PESSOAENDERECO PE WHERE PE.CODIGOPESSOAFIN = C.CODIGOCLIENTE"
             " AND PE.PADRAO = 1)";
    // Receivables that carry an invoice series are left out here; clients without a person are
    // looked up from the invoices by a check of their own.
    case ttaClienteCRSemPessoa:
      return "SELECT DISTINCT " + Colunas("P.CODIGOPESSOAFIN", "P.NOME", tgaCadastrosPessoas, aud, "R.NUMERODCTOCR") +
             " FROM PESSOAFINANCEIRO P JOIN CONTARECEBER R ON R.CODIGOCLIENTE = P.CODIGOPESSOAFIN"
             " WHERE R.CODIGOESCRIT = :ESCRIT AND R.DATAEMISSAOCR BETWEEN :INI AND :FIM AND R.SERIENS IS NULL"
             " AND P.CODIGOPESSOA IS NULL";
    case ttaClienteCPSemPessoa:
      return "SELECT DISTINCT " +
             Colunas("P.CODIGOPESSOAFIN", "P.NOME", tgaCadastrosPessoas, aud, "CAST(K.CODIGOPAGARCAB AS VARCHAR(20))") +
             " FROM PESSOAFINANCEIRO P JOIN KUXCONTAPAGARCAB K ON K.CODIGOPESSOAFIN = P.CODIGOPESSOAFIN"
             " WHERE K.CODIGOESCRIT = :ESCRIT AND K.DATALANCAMENTOPAGCAB BETWEEN :INI AND :FIM"
             " AND P.CODIGOPESSOA IS NULL";
    case ttaClienteNFSemPessoa:
      return "SELECT DISTINCT " + Colunas("P.CODIGOPESSOAFIN", "P.NOME", tgaCadastrosPessoas, aud, SerieNumero("N")) +
             " FROM PESSOAFINANCEIRO P JOIN SERVICONOTA N ON N.CODIGOCLIENTE = P.CODIGOPESSOAFIN"
             " WHERE N.CODIGOESCRIT = :ESCRIT AND N.DATAEMISSAONS BETWEEN :INI AND :FIM AND P.CODIGOPESSOA IS NULL";
    case ttaServicoSemCodMunic:
    case ttaServicoSemConta:
      // The two checks differ in the last condition only. The municipal code is read from the
      // invoice item and the account from the service itself, so completing the service later does
      // not clear a finding on an invoice already issued. That is why the message for check 4 asks
      // for the invoice to be generated again.
      return "SELECT DISTINCT " +
             Colunas("S.CODIGOSERVICOESCRIT", "S.DESCRSERVICOESCRIT", tgaCadastrosServicos, aud, SerieNumero("I")) +
             " FROM SERVICOESCRIT S JOIN SERVICONOTAITEM I ON I.CODIGOSERVICOESCRIT = S.CODIGOSERVICOESCRIT"
             " JOIN SERVICONOTA N ON N.CODIGOESCRIT = I.CODIGOESCRIT AND N.NUMERONS = I.NUMERONS"
             " AND N.SERIENS = I.SERIENS"
             " WHERE N.CODIGOESCRIT = :ESCRIT AND N.DATAEMISSAONS BETWEEN :INI AND :FIM AND " +
             (aud == ttaServicoSemCodMunic ? "I.CODIGOMUNICIPAL IS NULL" : "S.CODIGOCAIXAPLANO IS NULL");
    // The joins repeat the contract's cost rows for every cash entry, so the sum is taken per
    // entry: without CODIGOCAIXA in the grouping, two entries would turn a correct 100% into 200%.
    // Shares of 60 and 30 give 90 and are reported. DISTINCT then merges the equal rows that
    // several entries produce. A service without cost rows in the contract does not appear,
    // because that join is an inner one.
    case ttaServicoContrato:
      return "SELECT DISTINCT " +
             Colunas("SC.CODIGOCLIENTE", "P.NOME", tgaCadastrosContratos, aud,
                     "CAST(S.CODIGOSERVICOESCRIT AS VARCHAR(10)) || ' (' || S.DESCRSERVICOESCRIT || ')'") +
             " FROM KUXCAIXA K JOIN KUXACERTOCX X ON X.CODIGOESCRIT = K.CODIGOESCRIT AND X.CODIGOCAIXA = K.CODIGOCAIXA"
             " JOIN SERVICOESCRIT S ON S.CODIGOCAIXAPLANO = K.CODIGOCONTA"
             " JOIN SERVICOCONTRATOCUSTO SC ON SC.CODIGOESCRIT = K.CODIGOESCRIT"
             " AND SC.CODIGOSERVICOESCRIT = S.CODIGOSERVICOESCRIT"
             " JOIN SERVICOCONTRATO CT ON CT.CODIGOESCRIT = K.CODIGOESCRIT AND CT.CODIGOCLIENTE = SC.CODIGOCLIENTE"
             " JOIN PESSOAFINANCEIRO P ON P.CODIGOPESSOAFIN = SC.CODIGOCLIENTE"
             " WHERE K.CODIGOESCRIT = :ESCRIT AND K.DATACAIXA BETWEEN :INI AND :FIM"
             " GROUP BY K.CODIGOESCRIT, K.CODIGOCAIXA, SC.CODIGOCLIENTE, P.NOME, X.CODIGOACERTO,"
             " S.CODIGOSERVICOESCRIT, S.DESCRSERVICOESCRIT HAVING SUM(SC.PERCENTUALCC) <> 100";
    // The left join keeps accounts without cost centre rows, and COALESCE counts them as 0, so
    // they are reported as well. Cash entries are tested with EXISTS because joining them would
    // multiply the percentages. The cross join relies on KUXCFGCONTA having a single row; a second
    // qualifying row would double every sum.
    case ttaContaResultado:
      return "SELECT " + Colunas("C.CODIGOCONTA", "C.CLASSIFCONTA", tgaCadastrosContaResultado, aud, Vazio) +
             " FROM KUXCONTA C CROSS JOIN KUXCFGCONTA G LEFT JOIN KUXCONTACUSTO CC ON CC.CODIGOCONTA = C.CODIGOCONTA"
             " WHERE " +
             ContaResultado("C") +
             " AND EXISTS (SELECT 1 FROM KUXCAIXA K WHERE K.CODIGOCONTA = C.CODIGOCONTA AND K.CODIGOESCRIT = :ESCRIT"
             " AND K.DATACAIXA BETWEEN :INI AND :FIM)"
             " GROUP BY C.CODIGOCONTA, C.CLASSIFCONTA HAVING COALESCE(SUM(CC.PERCENTUALCC), 0) <> 100";
    // The table is looked up by office and account, so one set up for another office does not
    // satisfy the check.
    case ttaContaCRSemTab:
      return "SELECT DISTINCT " +
             Colunas("C.CODIGOCONTA", "C.DESCRCONTA", tgaMovimentosContasReceber, aud, "R.CODIGORECEBER") +
             " FROM KUXCONTARECEBER R JOIN KUXCONTA C ON C.CODIGOCONTA = R.CODIGOCONTA"
             " WHERE R.CODIGOESCRIT = :ESCRIT AND R.DATALANCAMENTOREC BETWEEN :INI AND :FIM"
             " AND NOT EXISTS (SELECT 1 FROM TABELACTBFINCAIXAPLANO T WHERE T.CODIGOESCRIT = R.CODIGOESCRIT"
             " AND T.CODIGOCAIXAPLANO = R.CODIGOCONTA)";
    // Grouping by document nets all its entries: two debits of 50.00 balance one credit of 100.00.
    case ttaContaRecebDifDebCred:
      return "SELECT DISTINCT " + Colunas("R.NUMERODCTOCR", Vazio, tgaMovimentosContasReceber, aud, Vazio) +
             " FROM CONTARECEBER R JOIN CONTARECEBERCTB L ON L.CODIGOESCRIT = R.CODIGOESCRIT"
             " AND L.NUMERODCTOCR = R.NUMERODCTOCR" +
             LancamentosDe("L") +
             " WHERE R.CODIGOESCRIT = :ESCRIT AND R.DATAEMISSAOCR BETWEEN :INI AND :FIM"
             " GROUP BY R.CODIGOESCRIT, R.NUMERODCTOCR HAVING " +
             Diferenca + " <> 0";
    // The key puts the number first and the series after a bar, as PegarAbertura expects, while
    // the description shows the series first: number 12 of series A gives "12|A" and "A-12". The
    // check is listed once for each payment form, so vistaPrazo must be 1 or 2 as
    // VerificacoesDosGrupos supplies it.
    case ttaNotaFiscalDifDebCred:
      return "SELECT DISTINCT " +
             Colunas("N.NUMERONS || '|' || N.SERIENS", SerieNumero("N"), tgaMovimentosContasReceber, aud, Vazio) +
             " FROM SERVICONOTA N JOIN SERVICONOTACTB L ON L.CODIGOESCRIT = N.CODIGOESCRIT"
             " AND L.NUMERONS = N.NUMERONS AND L.SERIENS = N.SERIENS" +
             LancamentosDe("L") +
             " WHERE N.CODIGOESCRIT = :ESCRIT AND N.DATAEMISSAONS BETWEEN :INI AND :FIM AND N.VISTAPRAZO = " +
             QString::number(vistaPrazo) + " GROUP BY N.NUMERONS, N.SERIENS HAVING " + Diferenca + " <> 0";
    // Table type 0 is the one that the message for check 11 calls "Provisão".
    case ttaContaCPSemTabProv:
      return "SELECT DISTINCT " +
             Colunas("C.CODIGOCONTA", "C.DESCRCONTA", tgaMovimentosContasPagar, aud,
                     "CAST(K.CODIGOPAGARCAB AS VARCHAR(20))") +
             " FROM KUXCONTAPAGARCAB K JOIN KUXCONTA C ON C.CODIGOCONTA = K.CODIGOCONTA"
             " WHERE K.CODIGOESCRIT = :ESCRIT AND K.DATALANCAMENTOPAGCAB BETWEEN :INI AND :FIM" +
             SemTabelaDoTipo("C", 0);
    case ttaContaPagarDifDebCred:
      return "SELECT DISTINCT " + Colunas("K.CODIGOPAGARCAB", Vazio, tgaMovimentosContasPagar, aud, Vazio) +
             " FROM KUXCONTAPAGARCAB K JOIN KUXCONTAPAGARCABCTB L ON L.CODIGOESCRIT = K.CODIGOESCRIT"
             " AND L.CODIGOPAGARCAB = K.CODIGOPAGARCAB" +
             LancamentosDe("L") +
             " WHERE K.CODIGOESCRIT = :ESCRIT AND K.DATALANCAMENTOPAGCAB BETWEEN :INI AND :FIM"
             " GROUP BY K.CODIGOESCRIT, K.CODIGOPAGARCAB HAVING " +
             Diferenca + " <> 0";
    // The settlement's receivable code is cast to text to match the document number. A settlement
    // without a matching CONTARECEBIDA row drops out at the join and is not reported here.
    case ttaContaCaixaRecebSemTab:
      return "SELECT DISTINCT " +
             Colunas("CX.CODIGOCAIXACONTA", "CX.DESCRCAIXACONTA", tgaMovimentosAreaTrabalho, aud, "B.CODIGOACERTO") +
             " FROM KUXCONTARECEBERBAIXA B JOIN KUXACERTO A ON A.CODIGOESCRIT = B.CODIGOESCRIT"
             " AND A.CODIGOACERTO = B.CODIGOACERTO"
             " JOIN CONTARECEBIDA RC ON RC.CODIGOESCRIT = B.CODIGOESCRIT"
             " AND RC.NUMERODCTOCR = CAST(B.CODIGORECEBER AS VARCHAR(15)) AND RC.SEQCR = B.CODIGORECBAIXA"
             " JOIN CAIXACONTA CX ON CX.CODIGOCAIXACONTA = RC.CODIGOCAIXACONTA"
             " WHERE B.CODIGOESCRIT = :ESCRIT AND A.DATAACERTO BETWEEN :INI AND :FIM"
             " AND NOT EXISTS (SELECT 1 FROM TABELACTBFINCAIXACONTA T WHERE T.CODIGOESCRIT = B.CODIGOESCRIT"
             " AND T.CODIGOCAIXACONTA = RC.CODIGOCAIXACONTA)";
    case ttaContaPagamentoSemTabPag:
      // Payments are not split by direction, hence the 0; table type 1 is the one the message
      // calls "Recebimento/Pagamento".
      return ContaDeLinhaSemTabela(aud, 2, 0, 1);
    case ttaTransDifDebCred:
      return "SELECT DISTINCT " + Colunas("A.CODIGOACERTO", Vazio, tgaMovimentosAreaTrabalho, aud, Vazio) +
             " FROM KUXACERTO A JOIN KUXACERTOCTB L ON L.CODIGOESCRIT = A.CODIGOESCRIT"
             " AND L.CODIGOACERTO = A.CODIGOACERTO" +
             LancamentosDe("L") +
             " WHERE A.CODIGOESCRIT = :ESCRIT AND A.DATAACERTO BETWEEN :INI AND :FIM"
             " GROUP BY A.CODIGOACERTO HAVING " +
             Diferenca + " <> 0";
    case ttaContaSemTabMovCred:
      // Direction and table type belong together: credits pair -1 with type 3, debits pair 1 with
      // type 2. Swapping just one of them would look for the wrong table.
      return ContaDeLinhaSemTabela(aud, 3, -1, 3);
    case ttaContaSemTabMovDeb:
      return ContaDeLinhaSemTabela(aud, 3, 1, 2);
    // Compares the amount expected from the account's percentages with the costs posted: an entry
    // of 200.00 at 100% needs cost rows that add up to 200.00. The percentages are summed in a
    // subquery first, because joining their rows beside the cost rows would multiply both sums. An
    // account without percentages expects 0, so any posted cost total other than zero is then a
    // finding.
    case ttaTransDifRateioCC:
      // Per cash entry: two entries of one transaction on one account stay apart.
      return "SELECT " +
             Colunas("X.CODIGOACERTO", Vazio, tgaTransDifRateioCC, aud,
                     "CAST(C.CODIGOCONTA AS VARCHAR(9)) || ' (' || C.DESCRCONTA || ')'") +
             " FROM KUXCAIXA K JOIN KUXACERTOCX X ON X.CODIGOESCRIT = K.CODIGOESCRIT AND X.CODIGOCAIXA = K.CODIGOCAIXA"
             " JOIN KUXCONTA C ON C.CODIGOCONTA = K.CODIGOCONTA CROSS JOIN KUXCFGCONTA G"
             " LEFT JOIN (SELECT CODIGOCONTA, SUM(PERCENTUALCC) PERC FROM KUXCONTACUSTO GROUP BY CODIGOCONTA) PC"
             " ON PC.CODIGOCONTA = K.CODIGOCONTA"
             " LEFT JOIN KUXCAIXACUSTO CC ON CC.CODIGOESCRIT = K.CODIGOESCRIT AND CC.CODIGOCAIXA = K.CODIGOCAIXA"
             " WHERE K.CODIGOESCRIT = :ESCRIT AND K.DATACAIXA BETWEEN :INI AND :FIM AND " +
             ContaResultado("C") +
             " GROUP BY K.CODIGOESCRIT, K.CODIGOCAIXA, X.CODIGOACERTO, C.CODIGOCONTA, C.DESCRCONTA, K.VALORCAIXA,"
             " PC.PERC HAVING K.VALORCAIXA * COALESCE(PC.PERC, 0) / 100 <> COALESCE(SUM(CC.VALORCUSTO), 0)";
  }
  // For an unknown check the text is empty, and MontarVerificacao then returns no SQL, no binds,
  // no tables and group 0.
  return {};
}

// Lists each table once, in the order it first appears. A parenthesis after JOIN does not match,
// but the FROM inside that subquery does, so KUXCONTACUSTO is found in the cost split check. The
// pattern is case-sensitive.
QStringList TabelasDe(const QString& sql) {
  static const QRegularExpression re(QStringLiteral("\\b(?:FROM|JOIN)\\s+([A-Z][A-Z0-9_]*)"));
  QStringList tabelas;
  for (auto it = re.globalMatch(sql); it.hasNext();) {
    const QString t = it.next().captured(1);
    if (!tabelas.contains(t)) tabelas << t;
  }
  return tabelas;
}

}  // namespace

// Turns the named markers into positional ones: "= :ESCRIT AND D BETWEEN :INI AND :FIM" becomes "=
// ? AND D BETWEEN ? AND ?" with the office, the start and the end bound in that order. BETWEEN
// includes both end dates.
Consulta MontarVerificacao(int aud, int codigoEscrit, const QDate& inicio, const QDate& fim, int vistaPrazo) {
  Consulta c;
  c.aud = aud;
  const QString texto = TextoVerificacao(aud, vistaPrazo);
  c.tabelas = TabelasDe(texto);
  // The office and the dates are bound where they stand, in order.
  static const QRegularExpression marca(QStringLiteral(":(ESCRIT|INI|FIM)\\b"));
  qsizetype de = 0;
  for (auto it = marca.globalMatch(texto); it.hasNext();) {
    const auto m = it.next();
    // Copies the text since the previous marker; de then moves past the current one, so its name
    // never reaches the SQL.
    c.sql += texto.mid(de, m.capturedStart() - de) + u'?';
    de = m.capturedEnd();
    const QString nome = m.captured(1);
    // The pattern admits three names, so whatever is neither ESCRIT nor INI is FIM. Binds are
    // added as the markers are met, which keeps them in step with the question marks even if a
    // query names the dates first.
    c.binds << (nome == QLatin1String("ESCRIT") ? QVariant(codigoEscrit)
                                                : QVariant(nome == QLatin1String("INI") ? inicio : fim));
  }
  // Adds what follows the last marker, such as GROUP BY and HAVING.
  c.sql += texto.mid(de);
  static const QRegularExpression grupo(QStringLiteral("CAST\\((\\d+) AS INTEGER\\) GRUPO"));
  // Taking the group from the finished SQL keeps it equal to the GRUPO column of the rows. Cash
  // invoices thus stay under the receivables even when they were chosen with the work area.
  // Without a match the conversion gives 0.
  c.grupo = grupo.match(c.sql).captured(1).toInt();
  return c;
}

// The order of the calls below fixes the order of the checks, whatever the order in grupos; a
// group given twice still adds its checks once. The second number is the payment form and stays 0
// where a check ignores it. Check 10 is listed with 2 under the receivables and with 1 under the
// work area, so choosing both groups covers both forms without repeating one. An empty list gives
// no checks.
std::vector<std::pair<int, int>> VerificacoesDosGrupos(const QList<int>& grupos) {
  std::vector<std::pair<int, int>> v;
  const auto se = [&](int g, std::initializer_list<std::pair<int, int>> checks) {
    if (grupos.contains(g)) v.insert(v.end(), checks);
  };
  se(tgaCadastrosPessoas, {{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  se(tgaCadastrosServicos, {{4, 0}, {5, 0}});
  se(tgaCadastrosContratos, {{6, 0}});
  se(tgaCadastrosContaResultado, {{7, 0}});
  se(tgaTransDifRateioCC, {{18, 0}});
  se(tgaMovimentosContasReceber, {{8, 0}, {9, 0}, {10, 2}});
  se(tgaMovimentosContasPagar, {{11, 0}, {12, 0}});
  // Cash invoices are checked with the work area, under the receivables' heading.
  se(tgaMovimentosAreaTrabalho, {{13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}, {10, 1}});
  return v;
}

// A number without a case here, 5 among them, gives an empty heading, so a new group needs its
// entry.
QString PegarDescricaoGrupo(int grupo) {
  switch (grupo) {
    case 1:
      return QStringLiteral("Cadastros - Pessoas");
    case 2:
      return QStringLiteral("Cadastros - Serviços");
    case 3:
      return QStringLiteral("Cadastros - Contratos");
    case 4:
      return QStringLiteral("Cadastros - Contas Resultado");
    case 6:
      return QStringLiteral("Movimentos - Contas a Receber");
    case 7:
      return QStringLiteral("Movimentos - Contas a Pagar");
    case 8:
      return QStringLiteral("Movimentos - Área de trabalho (Transações)");
    case 9:
      return QStringLiteral("Rateio Centros de Custo - Área de trabalho (Transações)");
  }
  return {};
}

// Names the register where the finding is corrected, not the document that revealed it: check 14
// comes from a payment transaction, but the table is missing on the account, so it answers "Plano
// de Contas".
QString PegarDescricaoCadastro(int aud) {
  switch (aud) {
    case 0:
    case 1:
    case 2:
    case 3:
      return QStringLiteral("Pessoa Financeiro");
    case 4:
    case 5:
      return QStringLiteral("Serviços");
    case 6:
      return QStringLiteral("Contratos");
    case 7:
      return QStringLiteral("Contas Resultado");
    case 8:
      return QStringLiteral("Tabelas Contábeis Plano Despesa / Receita");
    case 9:
      return QStringLiteral("Conta a Receber");
    case 10:
      return QStringLiteral("Nota Fiscal");
    case 11:
    case 14:
    case 16:
    case 17:
      return QStringLiteral("Plano de Contas");
    case 12:
      return QStringLiteral("Conta a Pagar");
    case 13:
      return QStringLiteral("Tabelas Contábeis Conta");
    case 15:
    case 18:
      return QStringLiteral("Transação");
  }
  return {};
}

// PegarAbertura pairs this class name with key columns, so giving a check another class means
// revising its columns there too.
QString PegarClasseCadastro(int aud) {
  switch (aud) {
    case 0:
    case 1:
    case 2:
    case 3:
      return QStringLiteral("TDabuDMPessoa");
    case 4:
    case 5:
      return QStringLiteral("TZuliDMServicoEscrit");
    case 6:
      return QStringLiteral("TZuliDMServicoContrato");
    case 7:
      return QStringLiteral("TnKuxDMKUXCONTA");
    case 8:
      return QStringLiteral("TZuliDMTabelaCtbFinCaixaPlano");
    case 9:
      return QStringLiteral("TZuliDMContaReceber");
    case 10:
      return QStringLiteral("TZuliDMServicoNota");
    case 11:
    case 14:
    case 16:
    case 17:
      return QStringLiteral("TnKuxDMKuxConta");
    case 12:
      return QStringLiteral("TnKuxDMKuxContaPagarCab");
    case 13:
      return QStringLiteral("TZuliDMTabelaCtbFinCaixaConta");
    case 15:
    case 18:
      return QStringLiteral("TnKuxDPTransacao");
  }
  return {};
}

// Takes CHAVE, DESCR and DOC of one result row. What each holds depends on the check's query, so a
// change to the columns selected there must be followed here. An unknown check gives an empty
// text.
QString MontarMensagemAuditoria(int aud, const QString& k, const QString& d, const QString& doc) {
  const QString qd = q + doc + q, qk = q + k + q;
  const QString semVinculo = QStringLiteral(", não está associado a um cliente/fornecedor");
  switch (aud) {
    case 0:
      return "Cliente " + k + " (" + d + "), associado à nota fiscal " + qd + ", não possui endereço padrão";
    case 1:
      return "Pessoa " + k + " (" + d + "), associada à conta a receber " + qd + semVinculo;
    case 2:
      return "Pessoa " + k + " (" + d + "), associada à conta a pagar " + qd + semVinculo;
    case 3:
      return "Pessoa " + k + " (" + d + "), associada à nota fiscal " + qd + semVinculo;
    case 4:
      return "Serviço " + k + " (" + d + ") não possuia código municipal na geração da nota fiscal " + qd +
             ". Por favor, verifique o campo " + q + "Código Municipal" + q +
             " deste serviço e gere a nota fiscal novamente";
    case 5:
      return "Serviço " + k + " (" + d + "), incluido na nota fiscal " + qd +
             ", não está vinculado a um plano de contas";
    // The document of this check already reads "code (description)" for the service, so it goes in
    // without quotes.
    case 6:
      return "Contrato do cliente " + k + " (" + d + ") para o serviço " + doc +
             " possui somatório do percentual de rateio diferente de 100%";
    case 7:
      return "Conta " + k + " (" + d + ") não possui rateio configurado ou o somatório do percentual difere de 100%";
    case 8:
      return "Plano de contas " + k + " (" + d + ") associado a conta a receber " + qd +
             ", porém sem ligação com tabela contábil";
    case 9:
      return "Conta a receber " + qk + " com diferença de débitos e créditos nos lançamentos contábeis";
    // Uses the description "A-12", because the key "12|A" is made for opening the record and not
    // for reading.
    case 10:
      return "Nota fiscal " + d + " com diferença de débitos e créditos nos lançamentos contábeis";
    case 11:
      return "Plano de contas " + k + " (" + d + ") associado a conta a pagar " + qd +
             ", porém sem ligação com tabela contábil (Tipo " + q + "Provisão" + q + ")";
    case 12:
      return "Conta a pagar " + qk + " com diferença de débitos e créditos nos lançamentos contábeis";
    case 13:
      return "Conta caixa " + k + " (" + d + ") associado a recebimento efetuado na transação " + qd +
             ", porém sem ligação com tabela contábil";
    case 14:
      return "Plano de contas " + k + " (" + d + ") associado a pagamento efetuado na transação " + qd +
             ", porém sem ligação com tabela contábil (Tipo " + q + "Recebimento/Pagamento" + q + ")";
    case 15:
      return "Transação " + qk + " com diferença de débitos e créditos nos lançamentos contábeis";
    case 16:
      return "Plano de contas " + k + " (" + d + ") associado a movimentação de crédito (transação " + qd +
             "), porém sem ligação com tabela contábil (Tipo " + q + "Movimento Crédito" + q + ")";
    case 17:
      return "Plano de contas " + k + " (" + d + ") associado a movimentação de débito (transação " + qd +
             "), porém sem ligação com tabela contábil (Tipo " + q + "Movimento Débito" + q + ")";
    // Here the key is the transaction and the document is the account, already written as "code
    // (description)".
    case 18:
      return "O percentual rateado para os centros de custos na conta " + doc + " da transação " + qk +
             " difere do configurado no cadastro Plano de Contas";
  }
  return {};
}

// Builds what is needed to open the record of a finding: the class, the key columns with their
// values, and flags for the accounting and transaction cases. The office is added just for the
// checks whose case names it. Key values stay text as they came from the query, while the office
// is a number. An unknown check gives an empty class and no columns.
Abertura PegarAbertura(int aud, const QString& chave, int codigoEscrit) {
  Abertura a;
  a.classe = PegarClasseCadastro(aud);
  // Appends in call order, so the columns come out in the sequence written in each case.
  const auto col = [&a](const char* nome, const QVariant& v) { a.chave << qMakePair(QString::fromLatin1(nome), v); };
  switch (aud) {
    case 0:
    case 1:
    case 2:
    case 3:
      col("CODIGOPESSOAFIN", chave);
      break;
    case 4:
    case 5:
      col("CODIGOSERVICOESCRIT", chave);
      break;
    case 6:
      col("CODIGOESCRIT", codigoEscrit);
      col("CODIGOCLIENTE", chave);
      break;
    case 7:
    case 11:
    case 14:
    case 16:
    case 17:
      col("CODIGOCONTA", chave);
      break;
    // The table row the finding misses is not there to position on: the
    // office's rows are shown for the user to add it.
    case 8:
    case 13:
      col("CODIGOESCRIT", codigoEscrit);
      break;
    case 9:
      col("CODIGOESCRIT", codigoEscrit);
      col("NUMERODCTOCR", chave);
      // Set for checks 9, 10 and 12, where a document's debits and credits differ. Check 15 tests
      // the same on a transaction but sets transacao instead.
      a.integracaoContabil = true;
      break;
    case 10: {
      // Number before the first "|", the series (which may hold "|") after it.
      const qsizetype barra = chave.indexOf(u'|');
      col("CODIGOESCRIT", codigoEscrit);
      // "12|A" gives number 12 and series A, and "12|A|B" gives series "A|B", because just the
      // first bar separates. Without a bar the whole key is the number and the series is a null
      // string.
      col("SERIENS", barra < 0 ? QString() : chave.mid(barra + 1));
      col("NUMERONS", barra < 0 ? chave : chave.left(barra));
      a.integracaoContabil = true;
      break;
    }
    case 12:
      col("CODIGOESCRIT", codigoEscrit);
      col("CODIGOPAGARCAB", chave);
      a.integracaoContabil = true;
      break;
    case 15:
    case 18:
      // Both transaction checks set this flag, the unbalanced entries of 15 and the cost split of
      // 18, and both carry the transaction code in the key.
      a.transacao = true;
      col("CODIGOACERTO", chave);
      break;
  }
  return a;
}

}  // namespace zuli::auditoria
