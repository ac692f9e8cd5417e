#include "ZuliDPAtualizarIndiceIBPTLeiTransp.h"
#include "ZuliPkMenus.h"

#include <platform/error.h>
#include <platform/files.h>
#include <platform/modules.h>
#include <platform/registry.h>
#include <platform/text.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <limits>

using namespace platform;

namespace {

const QString kProcessamento = QStringLiteral("pProcessamento");
const QString kTipoLocal = QStringLiteral("pTipoLocal");
const QString kCaminhoArquivo = QStringLiteral("pCaminhoArquivo");
const QString kDiretorio = QStringLiteral("pDiretorio");

const QStringList& Estados() {
  static const QStringList e{"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                             "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
  return e;
}

// Descriptions compare by their letters A to Z in lower case, outer blanks dropped.
QString Normalizada(const QString& texto) {
  QString s = texto.trimmed();
  for (QChar& c : s)
    if (c >= u'A' && c <= u'Z') c = QChar(c.unicode() + 32);
  return s;
}

const char* const NomesCampos[] = {"código",
                                   "ex",
                                   "tipo",
                                   "descrição",
                                   "alíquota federal",
                                   "alíquota importados",
                                   "alíquota estadual",
                                   "alíquota municipal",
                                   "vigência inicial",
                                   "vigência final",
                                   "chave",
                                   "fonte",
                                   "fonte"};

[[noreturn]] void Recusar(const QString& arquivo, int linha, int campo, const QString& motivo) {
  const QString nome = campo >= 1 && campo <= 13 ? QString::fromUtf8(NomesCampos[campo - 1]) : QString();
  throw Error(
      QStringLiteral("Arquivo %1, linha %2, campo %3 (%4): %5").arg(arquivo).arg(linha).arg(campo).arg(nome, motivo));
}

const QString InsertServico = QStringLiteral(
    "insert into LEITRANSPSERVICO (CODIGOSERVICOIBPT, DESCRSERVICOIBPT, TIPOSERVICOIBPT) values (?, ?, ?)");
// The sequence is the next of the service and state when the statement runs.
const QString InsertTaxa = QStringLiteral(
    "insert into LEITRANSPSERVICOALIQUOTA (CODIGOSERVICOIBPT, SIGLAESTADO, SEQALIQUOTA, DATAINICIALALIQUOTA,"
    " DATAFINALALIQUOTA, PERCENTFEDERALALIQUOTA, PERCENTEXPORTIMPORTALIQUOTA, PERCENTESTADUALALIQUOTA,"
    " PERCENTMUNICIPALALIQUOTA, CHAVEALIQUOTA, FONTEALIQUOTA)"
    " select cast(? as integer), cast(? as char(2)), coalesce(max(SEQALIQUOTA), 0) + 1, cast(? as date),"
    " cast(? as date), cast(cast(? as varchar(30)) as numeric(18,2)), cast(cast(? as varchar(30)) as numeric(18,2)),"
    " cast(cast(? as varchar(30)) as numeric(18,2)), cast(cast(? as varchar(30)) as numeric(18,2)),"
    " cast(? as varchar(10)), cast(? as varchar(20))"
    " from LEITRANSPSERVICOALIQUOTA where CODIGOSERVICOIBPT = ? and SIGLAESTADO = ?");
const QString UpdateTaxa = QStringLiteral(
    "update LEITRANSPSERVICOALIQUOTA set PERCENTFEDERALALIQUOTA = cast(cast(? as varchar(30)) as numeric(18,2)),"
    " PERCENTEXPORTIMPORTALIQUOTA = cast(cast(? as varchar(30)) as numeric(18,2)),"
    " PERCENTESTADUALALIQUOTA = cast(cast(? as varchar(30)) as numeric(18,2)),"
    " PERCENTMUNICIPALALIQUOTA = cast(cast(? as varchar(30)) as numeric(18,2)), CHAVEALIQUOTA = ?,"
    " FONTEALIQUOTA = ? where CODIGOSERVICOIBPT = ? and SIGLAESTADO = ? and SEQALIQUOTA = ?");

QString Texto2(const Decimal& d) { return d.toString(); }

}  // namespace

TZuliDPAtualizarIndiceIBPTLeiTransp::TZuliDPAtualizarIndiceIBPTLeiTransp() {
  // The run opens its one transaction only once every file was read.
  FNaoCriarTrans = true;
}

void TZuliDPAtualizarIndiceIBPTLeiTransp::DataModuleCreate() {
  TnDMPowerParam::DataModuleCreate();
  SetMsgTreeExibir(true);
  // The file's field open, the folder's closed, as the default kind says; the
  // run checks whichever the kind names, so neither is required before a change.
  npqPowerParam.EdEnabledField(kDiretorio, false);
}

void TZuliDPAtualizarIndiceIBPTLeiTransp::ConfigurarParametros(TnpqPowerParam& params) {
  TnDMPowerParam::ConfigurarParametros(params);
  params.AddParam({.alias = kProcessamento,
                   .caption = "Processamento",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 5,
                   .group = "Tipo Processamento",
                   .list = "Importar Somente não Importados=0;Importar e Atualizar Existentes=1",
                   .required = true,
                   .defaultValue = "0"});
  params.AddParam({.alias = kTipoLocal,
                   .caption = "Tipo do Local",
                   .kind = TnTipoParam::ntpCombo,
                   .position = 10,
                   .list = "Um Único Arquivo=0;Vários Arquivos=1",
                   .required = true,
                   .defaultValue = "0"});
  params.AddParam({.alias = kCaminhoArquivo,
                   .caption = "Caminho do Arquivo",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 15,
                   .dictionary = "DicArquivoAbrir",
                   .list = "Filter=*.csv;DefaultExt=csv"});
  params.AddParam({.alias = kDiretorio,
                   .caption = "Caminho do Diretório",
                   .kind = TnTipoParam::ntpTexto,
                   .position = 20,
                   .dictionary = "DicDiretorio"});
}

void TZuliDPAtualizarIndiceIBPTLeiTransp::npqPowerParamParamChange(TnpqParamItem& item) {
  if (item.alias() != kTipoLocal) return;
  bool ok = false;
  const int tipo = item.GetAsString().toInt(&ok);
  const bool arquivo = !ok || tipo == 0;
  npqPowerParam.EdEnabledField(kCaminhoArquivo, arquivo);
  npqPowerParam.EdRequiredField(kCaminhoArquivo, arquivo);
  npqPowerParam.EdEnabledField(kDiretorio, !arquivo);
  npqPowerParam.EdRequiredField(kDiretorio, !arquivo);
}

void TZuliDPAtualizarIndiceIBPTLeiTransp::ValidarDado() {
  TnDMPowerParam::ValidarDado();
  MontarListaArquivos();
}

QString TZuliDPAtualizarIndiceIBPTLeiTransp::SiglaDoArquivo(const QString& caminho) {
  const QString sigla = QFileInfo(caminho).fileName().mid(12, 2).toUpper();
  return Estados().contains(sigla) ? sigla : QString();
}

QStringList TZuliDPAtualizarIndiceIBPTLeiTransp::MontarListaArquivos() {
  FTipoLocal = Param(kTipoLocal).GetAsInteger() == 1 ? loVariosArquivos : loArquivoUnico;
  QStringList lista;
  if (FTipoLocal == loArquivoUnico) {
    const QString caminho = Param(kCaminhoArquivo).GetAsString().trimmed();
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
      throw EnParam(kCaminhoArquivo, QStringLiteral("O arquivo informado não existe, verifique!"));
    if (QFileInfo(caminho).suffix().toUpper() != QLatin1String("CSV"))
      throw EnParam(kCaminhoArquivo,
                    QStringLiteral("Arquivo selecionado é inválido, selecione um arquivo com extensão .csv"));
    lista << caminho;
  } else {
    const QString pasta = Param(kDiretorio).GetAsString().trimmed();
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
      throw EnParam(kDiretorio, QStringLiteral("O diretório informado não existe, verifique!"));
    lista = Nutilarquivo::FindFileInDir(pasta, QStringLiteral("*.csv"));
    if (lista.isEmpty())
      throw EnParam(
          kDiretorio,
          QStringLiteral("Nenhum arquivo com extensão .csv foi localizado no diretório informado, verifique!"));
    std::sort(lista.begin(), lista.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  }
  return lista;
}

TZuliDPAtualizarIndiceIBPTLeiTransp::Arquivo TZuliDPAtualizarIndiceIBPTLeiTransp::LerArquivoTaxas(
    const QString& caminho) const {
  Arquivo a;
  a.caminho = caminho;
  a.sigla = SiglaDoArquivo(caminho);
  // A renamed file would load its rates under another state.
  if (a.sigla.isEmpty())
    throw Error(QStringLiteral("Arquivo %1: as posições 13 e 14 do nome (\"%2\") não são a sigla de um estado.")
                    .arg(caminho, QFileInfo(caminho).fileName().mid(12, 2)));
  // UTF-8 with or without its mark, else Windows-1252.
  // A file part UTF-8 and part not is refused naming its line.
  Nutilcsv::ReaderCsvRow leitor = [&] {
    try {
      return Nutilcsv::ReaderCsvRow::fromFile(caminho, u';');
    } catch (const Error& e) {
      throw Error(QStringLiteral("Arquivo %1: %2").arg(caminho, e.mensagem()));
    }
  }();
  QStringList campos;
  int colunaChave = 10, colunaFonte = 11;
  try {
    if (!leitor.next(campos)) return a;
    // The federal layout names its columns; its source is "fonte", not "versao".
    QStringList cabecalho;
    for (const QString& c : campos) cabecalho << c.trimmed().toLower();
    if (const int i = static_cast<int>(cabecalho.indexOf(QStringLiteral("fonte"))); i >= 0) colunaFonte = i;
    if (const int i = static_cast<int>(cabecalho.indexOf(QStringLiteral("chave"))); i >= 0) colunaChave = i;
    const int minimo = std::max({12, colunaFonte + 1, colunaChave + 1});
    bool primeira = true;
    while (leitor.next(campos)) {
      const int n = leitor.linha();
      if (campos.size() < minimo)
        Recusar(caminho, n, static_cast<int>(campos.size()) + 1,
                QStringLiteral("a linha tem %1 campos, são esperados %2.").arg(campos.size()).arg(minimo));
      if (primeira) {
        primeira = false;
        for (int c : {8, 9}) {
          const QDate d = QDate::fromString(campos.at(c).trimmed(), QStringLiteral("dd/MM/yyyy"));
          if (!d.isValid()) Recusar(caminho, n, c + 1, QStringLiteral("\"%1\" não é uma data.").arg(campos.at(c)));
          (c == 8 ? a.inicio : a.fim) = d;
        }
        if (a.inicio > a.fim) Recusar(caminho, n, 10, QStringLiteral("a vigência final é anterior à inicial."));
      }
      bool ok = false;
      const int tipo = campos.at(2).trimmed().toInt(&ok);
      if (!ok || tipo != 1) continue;
      Linha l;
      l.numero = n;
      l.tipo = tipo;
      const qint64 codigo = campos.at(0).trimmed().toLongLong(&ok);
      if (!ok || codigo < 0 || codigo > std::numeric_limits<qint32>::max())
        Recusar(caminho, n, 1, QStringLiteral("\"%1\" não é um código de serviço válido.").arg(campos.at(0)));
      l.codigo = static_cast<qint32>(codigo);
      for (const auto& [c, nome] :
           {std::pair{3, "descrição"}, std::pair{colunaChave, "chave"}, std::pair{colunaFonte, "fonte"}})
        if (const QString recusa = Nutil::RecusaDoTextoDeFora(campos.at(c), QString::fromUtf8(nome)); !recusa.isEmpty())
          Recusar(caminho, n, c + 1, recusa);
      l.descricao = campos.at(3).trimmed();
      if (l.descricao.size() > 500) Recusar(caminho, n, 4, QStringLiteral("a descrição passa de 500 caracteres."));
      Decimal* taxas[] = {&l.federal, &l.importado, &l.estadual, &l.municipal};
      for (int c = 4; c < 8; ++c) {
        QString t = campos.at(c).trimmed();
        if (t.isEmpty()) continue;  // an empty rate is none
        t.replace(u'.', u',');
        const std::optional<Decimal> d = Decimal::tryParseBr(t);
        if (!d || d->normalized().scale() > 2 || d->sign() < 0 || *d > Decimal::fromString(QStringLiteral("100")))
          Recusar(caminho, n, c + 1,
                  QStringLiteral("\"%1\" não é uma alíquota de 0 a 100 com até duas casas.").arg(campos.at(c)));
        *taxas[c - 4] = *d;
      }
      l.chave = campos.at(colunaChave);
      l.fonte = campos.at(colunaFonte);
      if (l.chave.size() > 10) Recusar(caminho, n, colunaChave + 1, QStringLiteral("a chave passa de 10 caracteres."));
      if (l.fonte.trimmed().isEmpty())
        Recusar(caminho, n, colunaFonte + 1, QStringLiteral("a fonte das alíquotas não foi informada."));
      if (l.fonte.size() > 20) Recusar(caminho, n, colunaFonte + 1, QStringLiteral("a fonte passa de 20 caracteres."));
      a.linhas << l;
    }
  } catch (const EnParam&) {
    throw;
  } catch (const Error& e) {
    const QString m = e.mensagem();
    if (m.startsWith(QStringLiteral("Arquivo ") + caminho)) throw;
    throw Error(QStringLiteral("Arquivo %1, linha %2: %3").arg(caminho).arg(leitor.linha()).arg(m));
  }
  return a;
}

void TZuliDPAtualizarIndiceIBPTLeiTransp::ProcessarArquivo(const Arquivo& a) {
  if (a.linhas.isEmpty()) return;
  // The state's stored rates of this period, by code: the first sequence.
  QHash<qint32, int> guardadas;
  nDMConexao().LerSelecao(
      QStringLiteral("select CODIGOSERVICOIBPT, SEQALIQUOTA from LEITRANSPSERVICOALIQUOTA where SIGLAESTADO = ?"
                     " and DATAINICIALALIQUOTA = ? and DATAFINALALIQUOTA = ? order by CODIGOSERVICOIBPT, SEQALIQUOTA"),
      {a.sigla, a.inicio, a.fim}, [&guardadas](QSqlQuery& q) {
        while (q.next()) {
          const qint32 c = q.value(0).toInt();
          if (!guardadas.contains(c)) guardadas.insert(c, q.value(1).toInt());
        }
      });
  const QString periodo = a.sigla + u'|' + a.inicio.toString(Qt::ISODate) + u'|' + a.fim.toString(Qt::ISODate);
  const bool atualizar = FProcessamento == poAtualizarQdoExiste;
  for (const Linha& l : a.linhas) {
    const QString taxa = QString::number(l.codigo) + u'|' + periodo;
    const QVariantList valores{
        Texto2(l.federal), Texto2(l.importado), Texto2(l.estadual), Texto2(l.municipal), l.chave, l.fonte};
    // A rate this run already took (the code twice, or two files of the state
    // and period) is one rate: the first stays, or the last when updating.
    if (const auto ja = FTaxasDaExecucao.constFind(taxa); ja != FTaxasDaExecucao.cend()) {
      MsgTree(TnTipoMensagem::ntMsgAviso,
              QStringLiteral("Serviço %1 repetido para %2 no arquivo %3, linha %4: %5.")
                  .arg(l.codigo)
                  .arg(a.sigla, a.caminho)
                  .arg(l.numero)
                  .arg(atualizar ? QStringLiteral("valem as alíquotas desta linha")
                                 : QStringLiteral("valem as alíquotas da primeira ocorrência")));
      if (!atualizar || ja.value() < 0) continue;
      TBlockCommand::Comando& c = FComandos[static_cast<size_t>(ja.value())];
      for (int i = 0; i < valores.size(); ++i) c.binds[c.sql == UpdateTaxa ? i : 4 + i] = valores.at(i);
      continue;
    }
    if (const auto g = guardadas.constFind(l.codigo); g != guardadas.cend()) {
      if (!atualizar) {
        FTaxasDaExecucao.insert(taxa, -1);
        continue;
      }
      FTaxasDaExecucao.insert(taxa, static_cast<int>(FComandos.size()));
      FComandos.push_back({UpdateTaxa, valores + QVariantList{l.codigo, a.sigla, g.value()}});
      continue;
    }
    if (!FServicos.contains(l.codigo)) {
      FComandos.push_back({InsertServico, {l.codigo, l.descricao, l.tipo}});
      FServicos.insert(l.codigo, Normalizada(l.descricao));
      FDescricoesCandidatas << Normalizada(l.descricao);
    }
    FTaxasDaExecucao.insert(taxa, static_cast<int>(FComandos.size()));
    FComandos.push_back(
        {InsertTaxa, QVariantList{l.codigo, a.sigla, a.inicio, a.fim} + valores + QVariantList{l.codigo, a.sigla}});
  }
}

void TZuliDPAtualizarIndiceIBPTLeiTransp::ListarServicosDuplicados() {
  QMap<QString, QList<qint32>> porDescricao;
  for (auto it = FServicos.cbegin(); it != FServicos.cend(); ++it) porDescricao[it.value()] << it.key();
  QStringList candidatas = FDescricoesCandidatas;
  candidatas.removeDuplicates();
  std::sort(candidatas.begin(), candidatas.end());
  MessageNode* pai = nullptr;
  for (const QString& d : candidatas) {
    QList<qint32> codigos = porDescricao.value(d);
    if (codigos.size() < 2) continue;
    std::sort(codigos.begin(), codigos.end());
    QStringList c;
    for (qint32 k : codigos) c << QString::number(k);
    if (!pai)
      pai = MsgTree(TnTipoMensagem::ntMsgIncosistencia,
                    QStringLiteral("Foram encontrados serviços duplicados, verifique!"));
    MsgTree(TnTipoMensagem::ntMsgAviso, c.join(QStringLiteral(", ")) + QStringLiteral(" - ") + d, pai);
  }
}

void TZuliDPAtualizarIndiceIBPTLeiTransp::Executar() {
  TnDMPowerParam::Executar();
  FCountReg = 0;
  FComandos.clear();
  FServicos.clear();
  FDescricoesCandidatas.clear();
  FTaxasDaExecucao.clear();
  FProcessamento = Param(kProcessamento).GetAsInteger() == 1 ? poAtualizarQdoExiste : poNaoImportados;
  const QStringList arquivos = MontarListaArquivos();

  const auto fim = qScopeGuard([this] {
    SetProgressoVisivel(0);
    FComandos.clear();
  });
  SetProgressoVisivel(2);
  GetProgresso().ConfigurarProgressoTotal(static_cast<int>(arquivos.size()) + 1);

  // Every file is read and checked before anything is decided or written.
  QList<Arquivo> lidos;
  for (const QString& caminho : arquivos) {
    GetProgresso().IncProgressoTotal(QStringLiteral("Processando arquivo ") + caminho);
    if (Cancelado()) throw EAbort();
    lidos << LerArquivoTaxas(caminho);
  }

  QHash<QString, int> vezes;
  nDMConexao().LerSelecao(QStringLiteral("select CODIGOSERVICOIBPT, DESCRSERVICOIBPT from LEITRANSPSERVICO"), {},
                          [this, &vezes](QSqlQuery& q) {
                            while (q.next()) {
                              const QString d = Normalizada(q.value(1).toString());
                              FServicos.insert(q.value(0).toInt(), d);
                              if (++vezes[d] == 2) FDescricoesCandidatas << d;
                            }
                          });
  for (const Arquivo& a : lidos) ProcessarArquivo(a);
  GetProgresso().IncProgressoTotal(QStringLiteral("Listando Serviços Duplicados..."));
  ListarServicosDuplicados();

  GetProgresso().ConfigurarProgressoTotal(static_cast<int>(FComandos.size()),
                                          QStringLiteral("Gravando informações no banco de dados..."));
  TnDMConexao& con = nDMConexao();
  {
    // One transaction: a failure or a stop leaves both tables as they were.
    TransactionGuard transacao(con);
    int i = 0;
    for (const TBlockCommand::Comando& c : FComandos) {
      if (++i % 500 == 0) {
        GetProgresso().SetProgressoTotal(i);
        if (Cancelado()) throw EAbort();
      }
      con.ExecuteDirect(c.sql, c.binds);
    }
    transacao.commit();
  }
  FCountReg = static_cast<int>(FComandos.size());
  if (FCountReg == 0)
    MsgTree(TnTipoMensagem::ntMsgAviso, QStringLiteral("Nenhum registro encontrado para inserir ou atualizar."));
  else
    MsgTree(TnTipoMensagem::ntMsgConfirmacao,
            QString::number(FCountReg) + QStringLiteral(" registro(s) importado(s)!"));
}

static const ClassRegistrar registro{{
    .name = "TZuliDPAtualizarIndiceIBPTLeiTransp",
    .kind = "DP",
    .create = fabrica<TZuliDPAtualizarIndiceIBPTLeiTransp>,
    .menus = {{.category = ZuliPkMenu::Cadastros02_Servicos35,
               .caption = "Atualizar Índices (%) IBPT-Lei Transparência",
               .index = 45,
               .separador = true,
               // It writes the rate tables of every office: a right of its own.
               .modules = {Modulo::Zuli}}},
}};
