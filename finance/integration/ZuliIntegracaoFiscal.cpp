// The integration mode of the finance-to-fiscal export: the builders fill the
// working set, then one transaction removes the entries an earlier run wrote
// for the same origins, draws the entry keys, writes every row and commits;
// any row the database refuses undoes the whole run and is listed.
#include "ZuliIntegracaoFiscal.h"

#include <platform/db.h>
#include <platform/error.h>
#include <platform/messages.h>
#include <platform/text.h>

#include "ZuliDPExportFinFiscal.h"
#include <QDataStream>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTemporaryFile>

using namespace platform;

namespace zuli::fiscal {

AliquotasPisCofins CalcularAliquotasPisCofins(bool lucroReal, int regime, bool lucroPresumido) {
  AliquotasPisCofins a;
  if (lucroReal) {
    if (regime == 1) a = {QStringLiteral("1.65"), QStringLiteral("7.6")};
    if (regime == 3) a = {QStringLiteral("0.65"), QStringLiteral("3.0")};
  }
  if (lucroPresumido) a = {QStringLiteral("0.65"), QStringLiteral("3.0")};
  return a;
}

}  // namespace zuli::fiscal

namespace {

// A head table, its key column and the detail tables that repeat the key.
struct Familia {
  const char* cabeca;
  const char* chave;
  std::vector<const char*> detalhes;
};
const Familia kFamilias[] = {
    {"LCTOFISSAI",
     "CHAVELCTOFISSAI",
     {"LCTOFISSAIVALORISS", "LCTOFISSAICFOP", "LCTOFISSAIRETIDO", "LCTOFISSAIPRODUTO", "LCTOFISSAIPISCOFINS"}},
    {"LCTOFISENT",
     "CHAVELCTOFISENT",
     {"LCTOFISENTVALORISS", "LCTOFISENTCFOP", "LCTOFISENTPRODUTO", "LCTOFISENTRETIDO"}},
    {"LCTOFISENTRETIDO", "CHAVELCTOFISENTRETIDO", {"LCTOFISENTRETIDOVALORISS"}},
};

bool EhIdentificador(const QString& nome) {
  static const QRegularExpression re(QStringLiteral("^[A-Za-z][A-Za-z0-9_]*$"));
  return re.match(nome).hasMatch();
}

bool ViolaChaveUnica(const QString& texto) {
  return texto.contains(QLatin1String("violation of PRIMARY or UNIQUE KEY"), Qt::CaseInsensitive);
}

}  // namespace

qint64 TZuliDPExportFinFiscal::PegarNatureza(int vistaPrazo, int movimento, const QSqlRecord& nota) const {
  const bool vista = vistaPrazo == 1;
  if (movimento == 2 && (FEhEscritFloripa || FEhEscritSaoBento)) {
    const QString uf = nota.value(QStringLiteral("SIGLAESTADOCLIENTE")).toString().trimmed();
    const int municipio = nota.value(QStringLiteral("CODIGOMUNICCLIENTE")).toInt();
    const int proprio = FEhEscritFloripa ? 88 : 237;
    if (uf == QLatin1String("SC"))
      return municipio == proprio ? (vista ? 9201001 : 9201002) : (vista ? 9202001 : 9202002);
    return vista ? 9203001 : 9203002;
  }
  return vista ? FNaturezaAVista : FNaturezaAPrazo;
}

qint64 TZuliDPExportFinFiscal::PegarTabCtbFis(int empresa, int estab, qint64 cfop) const {
  for (const TabCtb& t : FTabCtb)
    if (t.empresa == empresa && t.estab == estab && t.cfop == cfop) return t.tabela;
  throw Error(Vdconsts::text("ZuliSFiscalNaturezaNaoExiste", empresa, estab, QString::number(cfop)));
}

zuli::fiscal::AliquotasPisCofins TZuliDPExportFinFiscal::PegarAliquotasPisCofins(int empresa, const QDate& data) const {
  // The company's option in force on the date.
  QSqlQuery q = nDMConexao().ExecuteQuery(
      QStringLiteral("select first 1 LUCROREAL, REGIMEAPURACAO, LUCROPRESUMIDO from OPCAOLUCRO where CODIGOEMPRESA = ?"
                     " and DATAOPCAO <= ? order by DATAOPCAO desc"),
      {empresa, data});
  if (!q.next()) return {};
  return zuli::fiscal::CalcularAliquotasPisCofins(q.value(0).toString().trimmed() == QLatin1String("1"),
                                                  q.value(1).toInt(),
                                                  q.value(2).toString().trimmed() == QLatin1String("1"));
}

int TZuliDPExportFinFiscal::InserirPessoa(int codigoPessoaFin, bool cliente) {
  QSqlQuery q = nDMConexao().ExecuteQuery(
      cliente
          ? QStringLiteral(
                "select RAZAOSOCIALCLIENTE, TIPOINSCR, INSCRFEDERAL, LOGRADCLIENTE, ENDERECOCLIENTE, NUMENDERCLIENTE,"
                " COMPLENDERCLIENTE, BAIRROENDERCLIENTE, SIGLAESTADO, CODIGOMUNIC, CEPENDERCLIENTE, DDDFONECLIENTE,"
                " NUMEROFONECLIENTE, PRODUTRURAL, INSCRPROD, INSCRESTAD, EMAILCLIENTE, PAGINAINTERNETCLIENTE"
                " from CLIENTE where CODIGOCLIENTE = ?")
          : QStringLiteral(
                "select PF.NOME, PF.TIPOINSCFEDERAL, PF.INSCFEDERAL, VE.DSTIPOLOGRADORO, VE.NOMELOGRADORO,"
                " PE.NRENDERECO, VE.COMPLEMENTO, VE.NOMEBAIRRO, VE.SIGLAESTADO, MU.CODIGOMUNIC, VE.CEP,"
                " cast(null as varchar(4)), cast(null as varchar(15)), 0, cast('' as varchar(1)),"
                " cast('000.000.000' as varchar(11)), cast('' as varchar(1)), cast('' as varchar(1))"
                " from PESSOAFINANCEIRO PF left join PESSOAENDERECO PE on PE.CODIGOPESSOAFIN = PF.CODIGOPESSOAFIN"
                " and PE.PADRAO = 1 left join VENDERECO VE on VE.CODIGOENDERECO = PE.CODIGOENDERECO left join"
                " MUNICIPIO MU on MU.CODIGOMUNICIPIO = VE.CODIGOMUNICIPIO where PF.CODIGOPESSOAFIN = ?"),
      {codigoPessoaFin});
  if (!q.next() || q.value(8).isNull() || q.value(8).toString().trimmed().isEmpty())
    throw Error(Vdconsts::text("ZuliSFiscalPessoaSemEndereco", codigoPessoaFin,
                               q.isValid() ? q.value(0).toString() : QString()));
  QVariantList valores;
  for (int i = 0; i < 18; ++i) valores << q.value(i);
  // The code is drawn at the write; only another program taking it meanwhile is retried.
  for (int tentativa = 0;; ++tentativa) {
    const int codigo = static_cast<int>(
        nDMSQLDataSet().ReservarProximoCodigo(QStringLiteral("PESSOA"), QStringLiteral("CODIGOPESSOA"), {}));
    try {
      QVariantList binds{codigo};
      binds << valores;
      nDMConexao().ExecuteDirect(
          QStringLiteral(
              "insert into PESSOA (CODIGOPESSOA, NOMEPESSOA, TIPOINSCR, INSCRFEDERAL, LOGRADPESSOA, ENDERECOPESSOA,"
              " NUMENDERPESSOA, COMPLENDERPESSOA, BAIRROENDERPESSOA, SIGLAESTADO, CODIGOMUNIC, CEPENDERPESSOA,"
              " DDDFONE, NUMEROFONE, PRODUTRURAL, INSCRPROD, INSCRESTAD, EMAIL, PAGINAINTERNET, SEQUENCIA,"
              " TIPOFORNECEDOR, ALIQSIMPLESNACIONAL) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?,"
              " ?, 0, 0, 0)"),
          binds);
      FConjunto.pessoasFinanceiro.emplace_back(codigo, codigoPessoaFin);
      return codigo;
    } catch (const Error& e) {
      if (tentativa >= 10 || !ViolaChaveUnica(e.mensagem())) throw;
    }
  }
}

// A slice's rows as the file keeps them: per table its name and rows, per
// row its columns by number and their values (an exact decimal by its text).
void TZuliDPExportFinFiscal::FecharLote() {
  auto& linhas = FConjunto.linhas;
  if (std::all_of(linhas.begin(), linhas.end(), [](const auto& t) { return t.second.empty(); })) return;
  for (const QVariantMap& r : linhas[QStringLiteral("LCTOFISSAI")])
    FOrigensSai.emplace_back(r.value("CODIGOEMPRESA"), r.value("CHAVEORIGEM").toString());
  for (const QVariantMap& r : linhas[QStringLiteral("LCTOFISENT")])
    FOrigensEnt.emplace_back(r.value("CODIGOEMPRESA"), r.value("CHAVEORIGEM").toString());
  if (!FGuardados) {
    FGuardados = std::make_unique<QTemporaryFile>();
    if (!FGuardados->open()) throw Error(QStringLiteral("Não foi possível criar o arquivo temporário da integração."));
  }
  QDataStream out(FGuardados.get());
  out << static_cast<quint32>(linhas.size());
  for (const auto& [tabela, rows] : linhas) {
    out << tabela << static_cast<quint32>(rows.size());
    for (const QVariantMap& r : rows) {
      out << static_cast<quint16>(r.size());
      for (auto it = r.begin(); it != r.end(); ++it) {
        auto pos = FNumeroColuna.constFind(it.key());
        if (pos == FNumeroColuna.cend()) {
          pos = FNumeroColuna.insert(it.key(), static_cast<quint16>(FColunas.size()));
          FColunas.push_back(it.key());
        }
        out << *pos;
        const QVariant& v = it.value();
        if (v.metaType() == QMetaType::fromType<Decimal>()) {
          out << static_cast<quint8>(1) << v.value<Decimal>().toString();
        } else if (!v.isValid() || v.metaType().hasRegisteredDataStreamOperators()) {
          out << static_cast<quint8>(0) << v;
        } else {
          throw Error(QStringLiteral("Valor inválido na coluna ") + it.key());
        }
      }
    }
  }
  if (out.status() != QDataStream::Ok)
    throw Error(QStringLiteral("Não foi possível gravar o arquivo temporário da integração."));
  ++FLotesGuardados;
  for (auto& [tabela, rows] : linhas) rows = {};
}

bool TZuliDPExportFinFiscal::LerLoteGuardado(std::map<QString, std::vector<QVariantMap>>& linhas) {
  linhas.clear();
  if (!FGuardados || FGuardados->atEnd()) return false;
  QDataStream in(FGuardados.get());
  quint32 tabelas = 0;
  in >> tabelas;
  for (quint32 t = 0; t < tabelas; ++t) {
    QString tabela;
    quint32 n = 0;
    in >> tabela >> n;
    auto& rows = linhas[tabela];
    rows.reserve(n);
    for (quint32 i = 0; i < n; ++i) {
      quint16 colunas = 0;
      in >> colunas;
      QVariantMap r;
      for (quint16 c = 0; c < colunas; ++c) {
        quint16 numero = 0;
        quint8 tipo = 0;
        in >> numero >> tipo;
        QVariant v;
        if (tipo == 1) {
          QString texto;
          in >> texto;
          v = Decimal::fromString(texto).toVariant();
        } else {
          in >> v;
        }
        r.insert(FColunas.at(numero), v);
      }
      rows.push_back(std::move(r));
    }
  }
  if (in.status() != QDataStream::Ok)
    throw Error(QStringLiteral("Não foi possível ler o arquivo temporário da integração."));
  return true;
}

void TZuliDPExportFinFiscal::LimparGuardados() {
  FGuardados.reset();
  FColunas.clear();
  FNumeroColuna.clear();
  FLotesGuardados = 0;
  FOrigensSai.clear();
  FOrigensEnt.clear();
}

void TZuliDPExportFinFiscal::IntegracaoFiscal() {
  const QString movimento = Texto("pMovimento");
  GetProgresso().ConfigurarProgressoTotal(FLinhasIntegracao, QStringLiteral("Processando..."));
  // Whatever a builder left, the run ends without it.
  const auto limpar = qScopeGuard([this] {
    FConjunto.Limpar();
    LimparGuardados();
  });
  // Each builder opens its movement's datasets, rows or not.
  if (movimento.contains(u'1')) {
    FConjunto.Abrir(QStringLiteral("LCTOFISENT"));
    if (Construtor) Construtor(*this, 1);
  }
  if (movimento.contains(u'2')) {
    FConjunto.Abrir(QStringLiteral("LCTOFISSAI"));
    if (Construtor) Construtor(*this, 2);
  }
  GravarConjunto();
}

void TZuliDPExportFinFiscal::GravarConjunto() {
  TnDMConexao& con = nDMConexao();
  auto& atuais = FConjunto.linhas;
  int gravadosSai = 0, gravadosEnt = 0;
  con.StartTransaction();
  try {
    GetProgresso().ConfigurarProgressoTotal(2 + 12 * (FLotesGuardados + 1), QStringLiteral("Gravando Lançamentos..."));
    for (const auto& [pessoa, pessoaFin] : FConjunto.pessoasFinanceiro)
      con.ExecuteDirect(QStringLiteral("update PESSOAFINANCEIRO set CODIGOPESSOA = ? where CODIGOPESSOAFIN = ?"),
                        {pessoa, pessoaFin});
    GetProgresso().IncProgressoTotal();

    // Earlier entries of the same origins, every slice's; their details go with them.
    // An inbound entry goes with the withheld entry of its origin, which the new set may no longer have.
    auto removidas = FConjunto.entradasRemovidas;
    for (const auto& [empresa, origem] : FOrigensEnt) removidas.emplace_back(empresa.toInt(), origem);
    for (const QVariantMap& r : atuais[QStringLiteral("LCTOFISENT")])
      removidas.emplace_back(r.value("CODIGOEMPRESA").toInt(), r.value("CHAVEORIGEM").toString());
    for (const auto& [empresa, origem] : removidas) {
      con.ExecuteDirect(QStringLiteral("delete from LCTOFISENT where CODIGOEMPRESA = ? and CHAVEORIGEM = ?"),
                        {empresa, origem});
      con.ExecuteDirect(QStringLiteral("delete from LCTOFISENTRETIDO where CODIGOEMPRESA = ? and CHAVEORIGEM = ?"),
                        {empresa, origem});
    }
    auto saidas = FOrigensSai;
    for (const QVariantMap& r : atuais[QStringLiteral("LCTOFISSAI")])
      saidas.emplace_back(r.value("CODIGOEMPRESA"), r.value("CHAVEORIGEM").toString());
    for (const auto& [empresa, origem] : saidas) {
      const QVariantList b{empresa, origem};
      con.ExecuteDirect(
          QStringLiteral("delete from LCTOFISSAIRETIDOPAGAMENTO where CODIGOEMPRESA = ? and CHAVELCTOFISSAI"
                         " in (select CHAVELCTOFISSAI from LCTOFISSAI where CODIGOEMPRESA = ? and"
                         " CHAVEORIGEM = ?)"),
          {b[0], b[0], b[1]});
      con.ExecuteDirect(QStringLiteral("delete from LCTOFISSAI where CODIGOEMPRESA = ? and CHAVEORIGEM = ?"), b);
    }
    GetProgresso().IncProgressoTotal();

    // Keys drawn after the removal, so that two runs never share one; one
    // count per family and company runs on from slice to slice.
    struct Chaves {
      std::map<std::pair<qint64, qint64>, qint64> novas;  // (company, provisional) -> key
      std::map<qint64, qint64> proxima;
    };
    std::vector<Chaves> chaves(std::size(kFamilias));
    const auto gravar = [&](std::map<QString, std::vector<QVariantMap>>& linhas) {
      for (size_t i = 0; i < std::size(kFamilias); ++i) {
        const Familia& f = kFamilias[i];
        Chaves& k = chaves[i];
        const QString chave = QLatin1String(f.chave);
        for (QVariantMap& r : linhas[QLatin1String(f.cabeca)]) {
          const qint64 empresa = r.value("CODIGOEMPRESA").toLongLong();
          if (!k.proxima.count(empresa)) {
            QSqlQuery q = con.ExecuteQuery(
                QStringLiteral("select coalesce(max(%1), 0) + 1 from %2 where CODIGOEMPRESA = ?").arg(chave, f.cabeca),
                {empresa});
            k.proxima[empresa] = q.next() ? q.value(0).toLongLong() : 1;
          }
          const qint64 nova = k.proxima[empresa]++;
          k.novas[{empresa, r.value(chave).toLongLong()}] = nova;
          r[chave] = nova;
        }
        for (const char* d : f.detalhes)
          for (QVariantMap& r : linhas[QLatin1String(d)]) {
            const auto it = k.novas.find({r.value("CODIGOEMPRESA").toLongLong(), r.value(chave).toLongLong()});
            if (it != k.novas.end()) r[chave] = it->second;
          }
      }

      for (const char* tabela : zuli::fiscal::TabelasLancamento) {
        for (const QVariantMap& r : linhas[QLatin1String(tabela)]) {
          QStringList colunas, marcas;
          QVariantList binds;
          for (auto it = r.begin(); it != r.end(); ++it) {
            if (!EhIdentificador(it.key())) throw Error(QStringLiteral("Coluna inválida: ") + it.key());
            colunas << it.key();
            marcas << QStringLiteral("?");
            binds << it.value();
          }
          try {
            con.ExecuteDirect(QStringLiteral("insert into %1 (%2) values (%3)")
                                  .arg(QLatin1String(tabela), colunas.join(u','), marcas.join(u',')),
                              binds);
          } catch (const EFalhaBanco&) {
            throw;
          } catch (const EBancoDados& e) {
            // The row's fault: listed, and the run undone below.
            RegistrarErro(QStringLiteral("CodigoEmpresa:") + r.value("CODIGOEMPRESA").toString() +
                          QStringLiteral("  ") + e.mensagem());
          }
        }
        GetProgresso().IncProgressoTotal();
      }
      gravadosSai += static_cast<int>(linhas[QStringLiteral("LCTOFISSAI")].size());
      gravadosEnt += static_cast<int>(linhas[QStringLiteral("LCTOFISENT")].size());
    };
    if (FGuardados) FGuardados->seek(0);
    std::map<QString, std::vector<QVariantMap>> lote;
    while (LerLoteGuardado(lote)) gravar(lote);
    lote.clear();
    gravar(atuais);
    if (FPossuiErro) {
      con.RollBack();
      MostrarErros();
      return;
    }
    con.Commit();
  } catch (const std::exception& e) {
    if (con.InTransaction()) con.RollBack();
    throw Error(Vdconsts::text("ZuliSFiscalProcessoCancelado") + QStringLiteral("\r\n") + QString::fromUtf8(e.what()));
  }
  if (FConjunto.Aberta(QStringLiteral("LCTOFISSAI")))
    Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSFiscalGeradosSaidas") + QString::number(gravadosSai));
  if (FConjunto.Aberta(QStringLiteral("LCTOFISENT")))
    Msg(TnTipoMensagem::ntMsgConfirmacao, Vdconsts::text("ZuliSFiscalGeradosEntradas") + QString::number(gravadosEnt));
}

void TZuliDPExportFinFiscal::MostrarErros() {
  MessageNode* no = MsgTree(TnTipoMensagem::ntMsgErro, QStringLiteral("Escritório %1").arg(FCodigoEscrit));
  for (const QString& e : FListaErro) MsgTree(TnTipoMensagem::ntMsgErro, e, no);
  if (!FListaErro.isEmpty()) {
    Msg(TnTipoMensagem::ntMsgAviso, Vdconsts::text("ZuliSFiscalRegistrosComErro"));
    Msg(TnTipoMensagem::ntMsgErro, Vdconsts::text("ZuliSFiscalNadaGravado"));
  }
}
